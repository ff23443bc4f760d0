"""The parts of the level scenes and prefabs that tools/make-levels writes."""
