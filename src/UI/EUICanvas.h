// The three screen layers a panel can live on, drawn bottom under middle under top.
#pragma once

enum class EUICanvas : int {
    Bottom = 0,
    Middle = 1,
    Top = 2,
};
