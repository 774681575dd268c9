// Placeholder until the tag unit lands.
