// Number conversions.
