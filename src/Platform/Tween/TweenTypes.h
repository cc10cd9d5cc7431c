// Registers the tween data types (curves, keyframes, easing names) for templates.
#pragma once

void RegisterTweenTypes();
