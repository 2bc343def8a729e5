# The six native plugin libraries of the Windows program, each a DLL of its own beside
# plenora.exe, built from the plugins' sources (src/runner/plugins) with the engine's build.
set(plugin_dir ${CMAKE_SOURCE_DIR}/src/runner/plugins)
# name, source stem
set(windows_plugins
  "plugin_app_links app_links"
  "plugin_connectivity connectivity"
  "plugin_file_selector file_selector"
  "plugin_secure_storage secure_storage"
  "plugin_sqlite sqlite"
  "plugin_url_launcher url_launcher")
foreach(entry IN LISTS windows_plugins)
  string(REPLACE " " ";" fields "${entry}")
  list(GET fields 0 name)
  list(GET fields 1 stem)
  add_library(${name} SHARED
    ${plugin_dir}/${stem}_plugin.cpp ${plugin_dir}/${stem}_plugin.h
    ${plugin_dir}/plugin_channel.cpp ${plugin_dir}/plugin_channel.h
    ${plugin_dir}/native_plugins.h ${plugin_dir}/plugin_channels.h)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  # The plugin exports its registration function (native_plugins.h).
  target_compile_definitions(${name} PRIVATE PLENORA_PLUGIN_LIBRARY)
  target_link_libraries(${name} PRIVATE lumen Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network
    nlohmann_json::nlohmann_json plenora_warnings)
  set_target_properties(${name} PROPERTIES PREFIX "" RUNTIME_OUTPUT_DIRECTORY ${PLENORA_OUT_DIR})
endforeach()
# The connectivity plugin's network backends are linked in (the Linux program loads them apart).
target_sources(plugin_connectivity PRIVATE
  ${plugin_dir}/network_backends.cpp ${plugin_dir}/network_backends.h
  ${plugin_dir}/network/qt_network_backends.cpp ${plugin_dir}/network/qt_network_backends.h
  ${plugin_dir}/network/linked_backends.cpp)
target_link_libraries(plugin_secure_storage PRIVATE plenora_platform_store)
target_link_libraries(plugin_sqlite PRIVATE SQLite::SQLite3)
