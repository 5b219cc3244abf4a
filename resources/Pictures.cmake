# The pictures, compiled into whichever target shows them (tavren_add_resources).
# With Qt Svg the drawings themselves go in and are drawn at the size asked. Without it
# each drawing is made a PNG at build time (rsvg-convert) at every size the windows
# show it, named "<name>-<width>x<height>.png"; windows/Images.cpp picks the one asked.
set(tavren_pictures apropos editer executer nouveau_dossier ok options tavren)
# Sizes each picture is shown at (the button sides, the "A propos" picture, the
# program's icon).
set(tavren_picture_sizes_apropos 560x559)
set(tavren_picture_sizes_editer 16x16)
set(tavren_picture_sizes_executer 20x20)
set(tavren_picture_sizes_nouveau_dossier 20x20)
set(tavren_picture_sizes_ok 18x18)
set(tavren_picture_sizes_options 20x20)
set(tavren_picture_sizes_tavren 16x16 32x32 48x48 64x64 72x72 256x256)

if(Qt6Svg_FOUND)
  set(TAVREN_SVG ON)
else()
  set(TAVREN_SVG OFF)
  find_program(RSVG_CONVERT rsvg-convert REQUIRED)
endif()

function(tavren_add_resources target)
  set(source_folder ${PROJECT_SOURCE_DIR}/resources)
  set(files)
  if(TAVREN_SVG)
    foreach(name ${tavren_pictures})
      list(APPEND files ${source_folder}/pictures/${name}.svg)
    endforeach()
    set(base ${source_folder})
    target_link_libraries(${target} PUBLIC Qt6::Svg)
    target_compile_definitions(${target} PRIVATE TAVREN_SVG=1)
  else()
    set(base ${CMAKE_CURRENT_BINARY_DIR}/rendered)
    foreach(name ${tavren_pictures})
      foreach(size ${tavren_picture_sizes_${name}})
        string(REPLACE "x" ";" wh ${size})
        list(GET wh 0 width)
        list(GET wh 1 height)
        set(png ${base}/pictures/${name}-${size}.png)
        add_custom_command(OUTPUT ${png}
          COMMAND ${CMAKE_COMMAND} -E make_directory ${base}/pictures
          COMMAND ${RSVG_CONVERT} --width=${width} --height=${height} --output=${png}
                  ${source_folder}/pictures/${name}.svg
          DEPENDS ${source_folder}/pictures/${name}.svg
          VERBATIM)
        list(APPEND files ${png})
      endforeach()
    endforeach()
  endif()
  qt_add_resources(${target} tavren_pictures PREFIX / BASE ${base} FILES ${files})
endfunction()
