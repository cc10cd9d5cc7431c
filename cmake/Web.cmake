# The browser build (emcmake): the dependencies come from tools/web-deps.sh, which builds
# SDL2 and Bullet for the web from Debian's source packages into SR_WEB_PREFIX. JSON is
# header-only and copied there too, so no host include folder reaches the web compiler.
set(SR_WEB_PREFIX "" CACHE PATH "Install prefix of the web builds of SDL2 and Bullet")
if(NOT EXISTS "${SR_WEB_PREFIX}/lib/libSDL2.a")
    message(FATAL_ERROR "SR_WEB_PREFIX has no web SDL2; build through tools/build-web.sh")
endif()
set(SR_WINDOWED OFF CACHE BOOL "" FORCE)
set(SR_BENCH OFF CACHE BOOL "" FORCE)

add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${SR_WEB_PREFIX}/include)
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)

add_library(sr_bullet INTERFACE)
target_include_directories(sr_bullet SYSTEM INTERFACE ${SR_WEB_PREFIX}/include/bullet)
target_link_libraries(sr_bullet INTERFACE ${SR_WEB_PREFIX}/lib/libBulletDynamics.a
                      ${SR_WEB_PREFIX}/lib/libBulletCollision.a ${SR_WEB_PREFIX}/lib/libLinearMath.a)

add_library(sr_sdl2_web INTERFACE)
target_include_directories(sr_sdl2_web SYSTEM INTERFACE ${SR_WEB_PREFIX}/include/SDL2)
target_link_libraries(sr_sdl2_web INTERFACE ${SR_WEB_PREFIX}/lib/libSDL2.a)

# Routines use the pre-standard coroutine header there (see Platform/Core/Coroutine.h).
target_compile_options(sr_warnings INTERFACE -Wno-deprecated-experimental-coroutine)
# The few C++20 library pieces that standard library lacks (see Platform/Core/WebCompat.h).
add_compile_options(-include ${CMAKE_SOURCE_DIR}/src/Platform/Core/WebCompat.h)
