"""Web pages the app opens: invite, customer service, documents, download, checkout."""
