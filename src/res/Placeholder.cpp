// res sources
