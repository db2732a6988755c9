# kr_pack_templates(TARGET REGISTRY DIR): every DIR/NAME.tpl is packed at
# build time into TARGET as tpl_NAME (header tpl_NAME.h); templates.h
# includes them all and declares REGISTRY, a null-ended array of them all.
function(kr_pack_templates target registry dir)
  file(GLOB _tpls CONFIGURE_DEPENDS ${dir}/*.tpl)
  list(SORT _tpls)
  set(_out ${CMAKE_CURRENT_BINARY_DIR}/templates_${registry})
  file(MAKE_DIRECTORY ${_out})
  set(_srcs)
  set(_includes "")
  set(_entries "")
  foreach(tpl ${_tpls})
    get_filename_component(_name ${tpl} NAME_WE)
    add_custom_command(OUTPUT ${_out}/tpl_${_name}.cpp ${_out}/tpl_${_name}.h
      COMMAND tplpack ${tpl} --cpp ${_out}/tpl_${_name}.cpp --header ${_out}/tpl_${_name}.h
      DEPENDS tplpack ${tpl}
      COMMENT "Packing template ${_name}" VERBATIM)
    list(APPEND _srcs ${_out}/tpl_${_name}.cpp ${_out}/tpl_${_name}.h)
    string(APPEND _includes "#include \"tpl_${_name}.h\"\n")
    string(APPEND _entries "    &tpl_${_name},\n")
  endforeach()
  file(WRITE ${_out}/templates.h.new "// Generated: every template of ${dir}.\n#pragma once\n${_includes}\nextern dialog_template *const ${registry}[]; // ends with null\n")
  configure_file(${_out}/templates.h.new ${_out}/templates.h COPYONLY)
  file(WRITE ${_out}/${registry}.cpp.new "// Generated: every template of ${dir}.\n#include \"templates.h\"\n\ndialog_template *const ${registry}[] = {\n${_entries}    nullptr,\n};\n")
  configure_file(${_out}/${registry}.cpp.new ${_out}/${registry}.cpp COPYONLY)
  target_sources(${target} PRIVATE ${_srcs} ${_out}/${registry}.cpp)
  target_include_directories(${target} PUBLIC ${_out})
endfunction()
