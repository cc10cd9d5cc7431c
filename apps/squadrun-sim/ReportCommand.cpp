int ReportCommand(int, char**) {
    return 2;
}
