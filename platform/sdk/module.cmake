stackisles_uses(pf_object pf_store pf_clock nlohmann_json::nlohmann_json)
