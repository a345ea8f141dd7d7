"""Importers that turn open dictionary data into vokadic-build source."""
