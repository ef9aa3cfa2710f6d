#!/bin/sh
# What the heap held at its peak, by what asked for it: reads the stacks that
# `heaptrack_print --flamegraph-cost-type peak -F STACKS` writes and prints MiB per owner,
# largest first. Each stack counts once, for the first owner (in the order below) on it, so
# the driver's own allocations made while drawing are told apart from the textures and
# framebuffers the game asks it for.
#   bench/heap_breakdown.sh STACKS
set -eu
awk '
{
    bytes = $NF
    $NF = ""
    s = $0
    owner = "other"
    if (s ~ /BlockPictureArrays::(Reserve|Prepare|LayerOf)/) owner = "block picture arrays, as made"
    else if (s ~ /BlockPictureArrays::(EndFrame|Resize)/) owner = "block picture arrays, fitted to the drawn size"
    else if (s ~ /SceneTarget::Bind/) owner = "scene framebuffer"
    else if (s ~ /CopyToWindow/) owner = "scene copied to the window"
    else if (s ~ /GlInterfaceLayer::Bind/) owner = "interface picture"
    else if (s ~ /GlyphPage/) owner = "glyph pages (coverage kept for uploads)"
    else if (s ~ /FontFace|FontFile|FontSet|TTF_/) owner = "fonts"
    else if (s ~ /GlBatchSubmitter::Upload|TextureCache|GlTexture::Create/) owner = "interface and scene textures"
    else if (s ~ /GlBatchSubmitter/) owner = "GL driver while drawing the interface"
    else if (s ~ /GlSceneRenderer|ShaderProgram/) owner = "GL driver while drawing the scene"
    else if (s ~ /Texture::|PngFile/) owner = "picture files kept encoded"
    else if (s ~ /ReadBytes|RegularFile/) owner = "files read"
    else if (s ~ /ObjectCloner|GameObject|Component|Pool::/) owner = "game objects"
    else if (s ~ /CrashReporter|CrashLogRing/) owner = "crash reporter"
    else if (s ~ /SdlBackend/) owner = "window and GL context"
    else if (s ~ /sqlite|Prefs/) owner = "preferences"
    else if (s ~ /Audio/) owner = "audio"
    sum[owner] += bytes
    total += bytes
}
END {
    for (owner in sum) printf "%7.2f MiB  %s\n", sum[owner] / 1048576, owner | "sort -rn"
    close("sort -rn")
    printf "%7.2f MiB  in all\n", total / 1048576
}' "$1"
