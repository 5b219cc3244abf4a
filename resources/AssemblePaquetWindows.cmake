# Assembles the Windows package (run by the paquet_windows target, PaquetWindows.cmake):
#   PROGRAMME    tavren.exe
#   QT_BIN       the SDK's DLL folder (Qt's DLLs and the mingw runtime DLLs)
#   QT_PLUGINS   the SDK's plugin folder
#   OBJDUMP      a PE-aware objdump, to read import tables
#   STRIP        the matching strip: the package's programs and DLLs go without symbols
#   TRADUCTION   qtbase_fr.qm, or empty / NOTFOUND
#   DOSSIER      the folder to fill (emptied first), named as the package
#   ZIP          the archive to make from it
cmake_minimum_required(VERSION 3.25)

# Plugins loaded by name at run time, which no import table shows.
set(plugins platforms/qwindows.dll styles/qwindowsvistastyle.dll)

file(REMOVE_RECURSE ${DOSSIER})
file(MAKE_DIRECTORY ${DOSSIER})
file(COPY ${PROGRAMME} DESTINATION ${DOSSIER})
set(a_lire ${PROGRAMME})
foreach(plugin ${plugins})
  if(NOT EXISTS ${QT_PLUGINS}/${plugin})
    message(FATAL_ERROR "greffon Qt introuvable : ${QT_PLUGINS}/${plugin}")
  endif()
  get_filename_component(sous_dossier ${plugin} DIRECTORY)
  file(COPY ${QT_PLUGINS}/${plugin} DESTINATION ${DOSSIER}/plugins/${sous_dossier})
  list(APPEND a_lire ${QT_PLUGINS}/${plugin})
endforeach()

# The DLLs imported, and the DLLs they import, that the SDK holds; system DLLs
# (KERNEL32.dll, USER32.dll...) are Windows' own and stay out.
set(vues)
while(a_lire)
  list(POP_FRONT a_lire fichier)
  execute_process(COMMAND ${OBJDUMP} -p ${fichier} OUTPUT_VARIABLE entetes COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "DLL Name: [^\r\n]+" noms "${entetes}")
  foreach(ligne ${noms})
    string(REGEX REPLACE "DLL Name: " "" dll "${ligne}")
    string(STRIP "${dll}" dll)
    string(TOLOWER "${dll}" cle)
    if(cle IN_LIST vues)
      continue()
    endif()
    list(APPEND vues ${cle})
    if(EXISTS ${QT_BIN}/${dll})
      file(COPY ${QT_BIN}/${dll} DESTINATION ${DOSSIER})
      list(APPEND a_lire ${QT_BIN}/${dll})
    endif()
  endforeach()
endwhile()

file(GLOB_RECURSE binaires ${DOSSIER}/*.exe ${DOSSIER}/*.dll)
foreach(binaire ${binaires})
  execute_process(COMMAND ${STRIP} --strip-unneeded ${binaire} COMMAND_ERROR_IS_FATAL ANY)
endforeach()

if(TRADUCTION AND EXISTS ${TRADUCTION})
  file(COPY ${TRADUCTION} DESTINATION ${DOSSIER}/translations)
endif()
# The program's folder is Qt's prefix: plugins/ and translations/ beside tavren.exe.
file(WRITE ${DOSSIER}/qt.conf "[Paths]\nPrefix = .\n")

get_filename_component(parent ${DOSSIER} DIRECTORY)
get_filename_component(nom ${DOSSIER} NAME)
file(REMOVE ${ZIP})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip -- ${nom}
                WORKING_DIRECTORY ${parent} COMMAND_ERROR_IS_FATAL ANY)
