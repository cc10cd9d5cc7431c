// Registers Animator and its controller records (and the tween types they use) for templates.
#pragma once

void RegisterAnimationTypes();
