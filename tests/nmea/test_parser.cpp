// Parser framing and identification.
