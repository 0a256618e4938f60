"""Stand-in for the cloud object storage: upload endpoints, token check, stored objects."""
