# Warning and sanitizer flags for our own targets only (third-party headers are SYSTEM).
add_library(sr_warnings INTERFACE)
target_compile_options(sr_warnings INTERFACE -Wall -Wextra -Wshadow -Wno-missing-field-initializers)
if(SR_WERROR)
    target_compile_options(sr_warnings INTERFACE -Werror)
endif()

if(SR_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()
