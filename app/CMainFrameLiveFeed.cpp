// Display feeding of a running recording: each kept frame into the open views' buffers and images, repaints coalesced.
