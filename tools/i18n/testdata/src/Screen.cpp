// A screen of the extractor's own test: each kind of place a message id can stand in.
// Tr("in a comment") is an example, not a text.
void Show() {
    label->SetText(engine::Tr("Start"));
    status->SetText(engine::TrFormat("Level {0}", {"3"}));
    toast->SetText(engine::Tr(wide ? "Joined "
                                     "literals" : "Short"));
    static constexpr const char* kName = engine::TrId("康乃馨");
    title->SetText(engine::Tr("Not translated"));
}
