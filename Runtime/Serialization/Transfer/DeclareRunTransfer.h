#pragma once

// Declares a class's six RunTransfer overrides in its header without pulling in the transfer
// kinds; the class's .cpp defines them with RADIR_IMPLEMENT_RUN_TRANSFER (TransferInstantiation.h).
#define RADIR_DECLARE_RUN_TRANSFER                                                                                     \
    void RunTransfer(StreamWriteTransfer& transfer) override;                                                          \
    void RunTransfer(StreamReadTransfer& transfer) override;                                                           \
    void RunTransfer(PPtrRemapTransfer& transfer) override;                                                            \
    void RunTransfer(TypeTreeBuildTransfer& transfer) override;                                                        \
    void RunTransfer(SwappedStreamReadTransfer& transfer) override;                                                    \
    void RunTransfer(TypeTreeReadTransfer& transfer) override;
