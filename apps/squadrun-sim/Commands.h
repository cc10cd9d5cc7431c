// squadrun-sim's subcommands, one file each; main.cpp only picks one by name.
// Each takes the whole command line (argv[1] is the subcommand's name) and returns the exit code.
#pragma once

int RunCommand(int argc, char** argv);
int ScriptCommand(int argc, char** argv);
int ReplayCommand(int argc, char** argv);
int CareerCommand(int argc, char** argv);
int ReportCommand(int argc, char** argv);
int LayoutCommand(int argc, char** argv);
int SoakCommand(int argc, char** argv);
