stackisles_uses(pf_object pf_store pf_clock pf_content nlohmann_json::nlohmann_json)
