[
    {"script": [
        {"title": "register the script listener of level two", "event": "ASL2", "descriptor": {"ORV Command": "Register"}}
    ]}
]
