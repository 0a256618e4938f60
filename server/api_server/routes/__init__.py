"""Every /api/ route; importing this package registers them."""

from . import account, app_config, bulletins, checkin, devices, feedback, nodes, orders, plans  # noqa: F401
