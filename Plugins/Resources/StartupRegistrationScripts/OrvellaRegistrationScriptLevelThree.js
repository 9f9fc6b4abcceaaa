[
    {"script": [
        {"script": [
            {"title": "register the script listener of level three", "event": "ASL3", "descriptor": {"ORV Command": "Register"}}
        ]}
    ]}
]
