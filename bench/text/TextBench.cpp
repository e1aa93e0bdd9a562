#include <benchmark/benchmark.h>

#include <string>

#include "platform/text/TextField.h"
#include "platform/text/TextLayout.h"
#include "platform/text/Utf8.h"

namespace platform {
namespace {

const char* kParagraph =
    "Lorsque vous abordez une intersection sans signalisation particulière, vous devez céder le passage "
    "aux véhicules venant de votre droite. Cette règle, dite de la priorité à droite, s'applique également "
    "aux cyclistes et aux conducteurs de cyclomoteurs. Avant de vous engager, ralentissez, regardez à "
    "droite puis à gauche et assurez-vous que la voie est libre. En agglomération, soyez particulièrement "
    "attentif aux piétons qui traversent la chaussée : ils sont prioritaires dès qu'ils manifestent "
    "clairement l'intention de traverser. Par temps de pluie, augmentez les distances de sécurité.";

StyledText paragraph(int variant) {
    TextFormat f = TextFormat::defaults();
    f.font = "HelveticaNeue";
    f.size = 16;
    // A different first letter each time keeps the layout cache from answering.
    std::u32string text = fromUtf8(kParagraph);
    text[0] = static_cast<char32_t>(U'A' + variant % 26);
    text[1] = static_cast<char32_t>(U'a' + (variant / 26) % 26);
    return StyledText(text, f);
}

void BM_LayoutFrenchParagraph(benchmark::State& state) {
    int variant = 0;
    std::vector<StyledText> texts;
    for (int i = 0; i < 676; ++i) {
        texts.push_back(paragraph(i));
    }
    TextLayout::clearCache();
    for (auto _ : state) {
        benchmark::DoNotOptimize(TextLayout::make(texts[static_cast<size_t>(variant++ % 676)], 300, true));
        if (variant % 676 == 0) {
            state.PauseTiming();
            TextLayout::clearCache();
            state.ResumeTiming();
        }
    }
    state.counters["characters"] = static_cast<double>(texts[0].length());
}
BENCHMARK(BM_LayoutFrenchParagraph)->Unit(benchmark::kMicrosecond);

void BM_LayoutAgainIsACacheHit(benchmark::State& state) {
    StyledText text = paragraph(0);
    TextLayout::make(text, 300, true);
    auto before = TextLayout::stats();
    for (auto _ : state) {
        benchmark::DoNotOptimize(TextLayout::make(text, 300, true));
    }
    auto after = TextLayout::stats();
    state.counters["computed"] = static_cast<double>(after.computed - before.computed);
    state.counters["hits"] = static_cast<double>(after.hits - before.hits);
}
BENCHMARK(BM_LayoutAgainIsACacheHit)->Unit(benchmark::kMicrosecond);

void BM_TextFieldSetText(benchmark::State& state) {
    TextField field;
    field.setWordWrap(true);
    field.setWidth(300);
    int i = 0;
    for (auto _ : state) {
        field.setText(std::string(kParagraph) + std::to_string(i++));
    }
}
BENCHMARK(BM_TextFieldSetText)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace platform
