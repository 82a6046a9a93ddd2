// Keeps libraries that are still empty buildable.
