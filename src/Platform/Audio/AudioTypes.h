// Registers the audio components with the field registry ("AudioSource"). Call once at start-up.
#pragma once

void RegisterAudioTypes();
