"""The builders of the racer's models, clips and prefab and of the track-piece meshes."""
