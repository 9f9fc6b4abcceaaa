[
    {"title": "register the script listener of level one", "event": "ASL1", "descriptor": {"ORV Command": "Register"}}
]
