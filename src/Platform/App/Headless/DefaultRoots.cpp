/*
 * Unless the build defines the two macros, both roots are relative to the working directory.
 */
#include "Platform/App/Headless/DefaultRoots.h"

#ifndef SR_SOURCE_RESOURCES
#define SR_SOURCE_RESOURCES "Resources"
#endif
#ifndef SR_BUILD_RESOURCES
#define SR_BUILD_RESOURCES "build/Resources"
#endif

std::vector<std::string> DefaultResourceRoots() {
    return {SR_BUILD_RESOURCES, SR_SOURCE_RESOURCES};
}
