#pragma once

// Packs asset files into bundles (zip files) and writes their catalog. The same input gives the
// same bytes: entries keep their order, carry a fixed time stamp and fixed attributes, and the
// catalog is written in a fixed member order.
//
// The description file (JSON) names the files relative to its own folder:
//   { "bundles": [ { "name": "base", "path": "base.bundle", "compress": false,
//                    "entries": [ { "file": "src/MResCfg.txt", "address": "MResCfg.txt",
//                                   "type": "engine.TextAsset", "labels": ["base"],
//                                   "name": "MResCfg.txt", "deps": [],
//                                   "subAssets": [ { "name": "a", "rect": [0,0,8,8],
//                                                    "pivot": [0.5,0.5] } ] } ] } ],
//     "files": [ { "file": "src/notes.txt", "path": "files/notes.txt", "address": "notes.txt",
//                  "labels": ["extra"] } ] }
// For remote content, "remoteUrl" is the address folder of remote bundles (ending in "/"); a
// bundle with "remote": true is written as "<name>_<md5>.bundle" and listed at that address.
// "remoteHash" goes into the catalog as is; "catalogPath" places the catalog in the output
// folder (default "catalog.json"; a catalog in a sub-folder takes remote bundles only), and
// "hashFile": true writes the catalog's ".hash" beside it.
// "type" defaults to the first asset kind that reads the file's extension, "name" (the entry's
// name in its bundle) and "path" (a loose file's place beside the catalog) to the address, a
// bundle's "path" to its name + ".bundle".

#include <string>
#include <vector>

#include "engine/assets/AssetKinds.h"

namespace engine {

struct PackEntry {
    std::string address;
    std::string type;
    std::vector<std::string> labels;
    std::string name;    // entry name in the bundle, or the loose file's relative path
    std::string source;  // the file to read, relative to the spec's source folder
    std::string data;    // the content itself when there is no source file
    std::vector<std::string> deps;
    std::vector<SubAssetDesc> subAssets;
};

struct PackBundle {
    std::string name;
    std::string path;
    bool compress = false;
    std::vector<PackEntry> entries;
    bool remote = false;
};

struct PackSpec {
    std::string sourceDir;
    std::vector<PackBundle> bundles;
    std::vector<PackEntry> files;
    std::string remoteUrl;
    std::string remoteHash;
    std::string catalogPath = "catalog.json";
    bool hashFile = false;
};

// Reads a description file; false with a one-line reason.
bool ReadPackSpec(const std::string& descriptionPath, PackSpec& out, std::string& error);
// Writes the bundles, the loose files and the catalog into `outDir` (created when missing).
// Every entry is loaded once as its kind first, so a file that would not load stops the pack.
bool Pack(const PackSpec& spec, const std::string& outDir, std::string& error);

}  // namespace engine
