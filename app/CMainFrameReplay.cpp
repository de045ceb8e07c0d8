// Playback of a recorded project: the playback commands and the worker that replays it block by block into the views.
