# Desktop install: the program, its data folder, a launcher, a menu entry and its icons.
#
#   bin/tovik-morse                          the program
#   bin/tovik-morse-start                    the launcher the menu entry runs
#   share/tovik-morse/                       practice texts P0-P9, help pages, images/
#   share/applications/tovik-morse.desktop   the menu entry
#   share/icons/hicolor/*/apps/tovik-morse.* the icon, 48 and 256 pixels and scalable
#
# The program finds its files in its current directory and writes its settings and notes
# there, but the installed data folder belongs to root. The launcher therefore starts it in a
# folder of the user's own, $XDG_DATA_HOME/tovik-morse, filled with links to the installed data.
#
# The menu entry and the launcher hold absolute paths; they are generated while installing, so
# that they name the prefix actually installed to (cmake --install --prefix ...), never the
# staging folder DESTDIR.

set(MORSE_DATA_SUBDIR "${CMAKE_INSTALL_DATADIR}/tovik-morse")

install(FILES
  data/P0 data/P1 data/P2 data/P3 data/P4 data/P5 data/P6 data/P7 data/P8 data/P9
  data/help.htm data/history.html
  DESTINATION "${MORSE_DATA_SUBDIR}")
install(DIRECTORY data/images DESTINATION "${MORSE_DATA_SUBDIR}")

install(FILES data/images/tovik-morse-48.png
  DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps" RENAME tovik-morse.png)
install(FILES data/images/tovik-morse.png
  DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps")
install(FILES data/images/tovik-morse.svg
  DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")

# Values known now, for the install-time step below.
install(CODE "
  set(MORSE_TEMPLATE_DIR \"${PROJECT_SOURCE_DIR}/data\")
  set(MORSE_GENERATED_DIR \"${PROJECT_BINARY_DIR}/install-generated\")
  set(MORSE_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(MORSE_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
  set(MORSE_DATA_SUBDIR \"${MORSE_DATA_SUBDIR}\")
")

# Runs while installing, when CMAKE_INSTALL_PREFIX is the prefix being installed to.
install(CODE [[
  function(morse_absolute out relative)
    if(IS_ABSOLUTE "${relative}")
      set(${out} "${relative}" PARENT_SCOPE)
    else()
      set(${out} "${CMAKE_INSTALL_PREFIX}/${relative}" PARENT_SCOPE)
    endif()
  endfunction()
  morse_absolute(MORSE_ABS_BINDIR "${MORSE_BINDIR}")
  morse_absolute(MORSE_ABS_DATA "${MORSE_DATA_SUBDIR}")
  morse_absolute(MORSE_ABS_APPLICATIONS "${MORSE_DATADIR}/applications")
  set(MORSE_PROGRAM "${MORSE_ABS_BINDIR}/tovik-morse")
  set(MORSE_LAUNCHER "${MORSE_ABS_BINDIR}/tovik-morse-start")

  # The launcher is a shell script: its paths go in single quotes, a quote inside as '\''.
  string(REPLACE "'" "'\\''" MORSE_SH_DATA "${MORSE_ABS_DATA}")
  string(REPLACE "'" "'\\''" MORSE_SH_PROGRAM "${MORSE_PROGRAM}")

  # Desktop entry values: Exec quotes a path with reserved characters and escapes \ " ` $
  # inside the quotes, doubles %, and then every string value escapes its backslashes.
  set(exec "${MORSE_LAUNCHER}")
  if(exec MATCHES "[^A-Za-z0-9_./+-]")
    string(REGEX REPLACE "([\\\\\"`$])" "\\\\\\1" exec "${exec}")
    set(exec "\"${exec}\"")
  endif()
  string(REPLACE "%" "%%" exec "${exec}")
  string(REPLACE "\\" "\\\\" MORSE_DESKTOP_EXEC "${exec}")
  string(REPLACE "\\" "\\\\" MORSE_DESKTOP_PATH "${MORSE_ABS_DATA}")

  configure_file("${MORSE_TEMPLATE_DIR}/tovik-morse-start.sh.in"
                 "${MORSE_GENERATED_DIR}/tovik-morse-start" @ONLY)
  configure_file("${MORSE_TEMPLATE_DIR}/tovik-morse.desktop.in"
                 "${MORSE_GENERATED_DIR}/tovik-morse.desktop" @ONLY)
  file(INSTALL "${MORSE_GENERATED_DIR}/tovik-morse-start" DESTINATION "${MORSE_ABS_BINDIR}"
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                        WORLD_READ WORLD_EXECUTE)
  file(INSTALL "${MORSE_GENERATED_DIR}/tovik-morse.desktop"
       DESTINATION "${MORSE_ABS_APPLICATIONS}")
]])
