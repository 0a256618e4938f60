"""Starts the stand-in API server: python3 server/main.py [options] (see --help)."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from server.api_server.cli import main  # noqa: E402

sys.exit(main())
