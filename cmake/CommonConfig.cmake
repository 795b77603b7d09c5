# Warnings and Qt defines shared by every target of the project.
add_library(quorvana_common INTERFACE)
target_compile_options(quorvana_common INTERFACE -Wall -Wextra -Wpedantic)
target_compile_definitions(quorvana_common INTERFACE
  QT_DISABLE_DEPRECATED_BEFORE=0x050F00
  QT_USE_QSTRINGBUILDER
  QT_STRICT_ITERATORS)

option(QUORVANA_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(QUORVANA_SANITIZE)
  target_compile_options(quorvana_common INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
  target_link_options(quorvana_common INTERFACE -fsanitize=address,undefined)
endif()
