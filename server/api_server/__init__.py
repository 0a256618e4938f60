"""Local stand-in for the operator's API server, used for local runs and tests."""
