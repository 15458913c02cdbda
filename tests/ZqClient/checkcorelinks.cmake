# Fails when the client core or a test of it links Qt Widgets or the widget
# kit, directly or through a library it links (DesktopPlatform brings Widgets
# along). Each line of the file is "<target>=<every library it links>".
# Libraries are separated by commas in the file.
# cmake -DLINKS_FILE=<file> -P checkcorelinks.cmake
cmake_minimum_required(VERSION 3.18)
file(STRINGS "${LINKS_FILE}" lines)
set(forbidden Qt5::Widgets WidgetKit DesktopPlatform Qt5::WebKitWidgets ZqClientUi)
set(checked 0)
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^([^=]+)=(.*)$")
    continue()
  endif()
  set(target "${CMAKE_MATCH_1}")
  string(REPLACE "," ";" links "${CMAKE_MATCH_2}")
  if(NOT "Qt5::Core" IN_LIST links)
    message(FATAL_ERROR "${target}: the link list holds no Qt5::Core, so it was not collected: ${links}")
  endif()
  foreach(name IN LISTS forbidden)
    if(name IN_LIST links)
      message(FATAL_ERROR "${target} links ${name}; the client core and its tests must stay free of widgets")
    endif()
  endforeach()
  math(EXPR checked "${checked} + 1")
endforeach()
if(checked LESS 2)
  message(FATAL_ERROR "${LINKS_FILE} names fewer targets than the core and its tests")
endif()
message(STATUS "${checked} targets free of widgets")
