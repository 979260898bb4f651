// Edge cases of the sentence classes beyond their samples.
