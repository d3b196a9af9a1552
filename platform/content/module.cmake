stackisles_uses(pf_log nlohmann_json::nlohmann_json)
# The game's shipped content folder, the fallback when no other is given.
target_compile_definitions(${module} PRIVATE STACKISLES_BUILTIN_CONTENT_DIR="${CMAKE_SOURCE_DIR}/content")
