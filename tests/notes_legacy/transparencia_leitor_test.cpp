// The spreadsheet reader of the tax-transparency import: real files written by libxlsxwriter,
// then damaged and hand-made ones, which must give a clear error and never a crash.
#include "notes_legacy/transparencia/leitor_xlsx.h"
#include "support/test_support.h"
#include "transparencia_fixture.h"

#include <gtest/gtest.h>

namespace {

QVector<QVector<QVariant>> tabelaAliquotas()
{
    return {
        {QStringLiteral("Codigo"), QStringLiteral("Nacional"), QStringLiteral("Importado"), QStringLiteral("Descrição")},
        {QStringLiteral(" 84071000 "), 31.45, 38.2, QStringLiteral("Motores à explosão")},
        {84082000.0, 0.35, 1e-7},
        {},
        {QVariant(), QVariant(), QVariant(), QVariant(), QStringLiteral("E5")},
    };
}

std::string erroDe(const QByteArray& arquivo, const LimitesXlsx& limites = {})
{
    try {
        LerPrimeiraPlanilha(arquivo, limites);
    } catch (const ErroXlsx& e) {
        return e.texto().toStdString();
    }
    return "(aceito)";
}

} // namespace

TEST(LeitorXlsx, ReadsTheFirstSheetFromA1ToTheLastUsedCell)
{
    for (const bool emLinha : {false, true}) {
        SCOPED_TRACE(emLinha ? "inline strings" : "shared strings");
        zeltest::TempDir dir;
        const QString arquivo = dir.file(QStringLiteral("aliquotas.xlsx"));
        transp::escreverXlsx(arquivo, tabelaAliquotas(), emLinha);
        const PlanilhaXlsx p = LerPrimeiraPlanilhaArquivo(arquivo);
        ASSERT_EQ(p.linhas, 5);
        ASSERT_EQ(p.colunas, 5);
        const QVector<QVector<QString>> esperado{
            {"Codigo", "Nacional", "Importado", "Descrição", ""},
            {" 84071000 ", "31,45", "38,2", "Motores à explosão", ""},
            {"84082000", "0,35", "1e-07", "", ""},
            {"", "", "", "", ""},
            {"", "", "", "", "E5"},
        };
        EXPECT_EQ(p.celulas, esperado);
    }
}

TEST(LeitorXlsx, EmptySheetAndCellsWithoutReferences)
{
    EXPECT_EQ(LerPrimeiraPlanilha(transp::pastaMinima("")).linhas, 0);
    // cells and rows without "r" follow the previous ones; a rich-text item joins its runs
    const PlanilhaXlsx p = LerPrimeiraPlanilha(transp::pastaMinima(
        "<row><c t=\"s\"><v>0</v></c><c><v>2.5</v></c></row><row><c t=\"inlineStr\"><is><t>x</t></is></c></row>",
        "<si><r><t>ab</t></r><r><t>c</t></r><rPh><t>ignored</t></rPh></si>"));
    EXPECT_EQ(p.celulas, (QVector<QVector<QString>>{{"abc", "2,5"}, {"x", ""}}));
}

TEST(LeitorXlsx, DamagedFilesGiveAClearErrorNamingWhere)
{
    const struct {
        const char* caso;
        QByteArray arquivo;
        const char* trecho;
    } casos[] = {
        {"not a zip", "Codigo;Nacional\n84071000;31,45\n", "não é um arquivo .xlsx"},
        {"empty", "", "não é um arquivo .xlsx"},
        {"zip without workbook", transp::zip({{QStringLiteral("a.txt"), "x"}}), "não é uma pasta de trabalho"},
        {"shared text beyond the list",
         transp::pastaMinima("<row r=\"3\"><c r=\"A3\" t=\"s\"><v>7</v></c></row>", "<si><t>a</t></si>"),
         "linha 3"},
        {"cell of another row", transp::pastaMinima("<row r=\"4\"><c r=\"B9\"><v>1</v></c></row>"), "linha 4"},
        {"bad cell reference", transp::pastaMinima("<row r=\"2\"><c r=\"2B\"><v>1</v></c></row>"), "linha 2"},
        {"column beyond XFD", transp::pastaMinima("<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>"), "linha 1"},
        {"bad number", transp::pastaMinima("<row r=\"6\"><c r=\"A6\"><v>1,5</v></c></row>"), "linha 6"},
        {"broken XML", transp::pastaMinima("<row r=\"1\"><c r=\"A1\"><v>1</v></row>"), "XML inválido na parte xl/worksheets/folha.xml, linha"},
        {"document type (entities)",
         transp::pastaMinima("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>&xxe;</t></is></c></row>", {},
                             "<?xml version=\"1.0\"?><!DOCTYPE worksheet [<!ENTITY xxe SYSTEM \"file:///etc/passwd\">]>"),
         "tipo de documento"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_NE(erroDe(c.arquivo).find(c.trecho), std::string::npos) << erroDe(c.arquivo);
    }
}

TEST(LeitorXlsx, TruncatedOrCorruptedRealFilesNeverCrash)
{
    zeltest::TempDir dir;
    const QString arquivo = dir.file(QStringLiteral("aliquotas.xlsx"));
    transp::escreverXlsx(arquivo, tabelaAliquotas());
    const QByteArray bom = dir.read(QStringLiteral("aliquotas.xlsx"));
    ASSERT_NO_THROW(LerPrimeiraPlanilha(bom));
    // every cut shorter than the file loses at least the end of the directory
    for (qsizetype n = 0; n < bom.size(); n += 97)
        EXPECT_NE(erroDe(bom.left(n)), "(aceito)") << n;
    // one flipped byte anywhere is caught by the zip's structure, inflate or the CRC
    int recusados = 0;
    for (qsizetype i = 0; i < bom.size(); i += 13) {
        QByteArray ruim = bom;
        ruim[i] = char(ruim[i] ^ 0x5A);
        if (erroDe(ruim) != "(aceito)")
            ++recusados;
    }
    EXPECT_GT(recusados, 0);
}

TEST(LeitorXlsx, SizesAreBounded)
{
    // a part that unpacks beyond the bound (a small "bomb") stops while inflating
    QByteArray linhas;
    for (int r = 1; r <= 2000; ++r)
        linhas += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"A" + QByteArray::number(r) + "\"><v>1</v></c></row>";
    const QByteArray grande = transp::pastaMinima(linhas);
    LimitesXlsx pequeno;
    pequeno.parte = 4096;
    EXPECT_NE(erroDe(grande, pequeno).find("grande demais"), std::string::npos) << erroDe(grande, pequeno);
    // a lone cell far away would make a huge grid: refused naming its row
    const QByteArray distante = transp::pastaMinima("<row r=\"1048576\"><c r=\"XFD1048576\"><v>1</v></c></row>");
    EXPECT_NE(erroDe(distante).find("linha 1048576"), std::string::npos) << erroDe(distante);
    LimitesXlsx arquivoPequeno;
    arquivoPequeno.arquivo = 100;
    EXPECT_NE(erroDe(grande, arquivoPequeno).find("grande demais"), std::string::npos);
    // a stored part of the wrong size (declared sizes are checked against what was read)
    QByteArray armazenado = transp::zip({{QStringLiteral("xl/worksheets/sheet1.xml"), "<worksheet/>"}}, true);
    const qsizetype pos = armazenado.indexOf("<worksheet/>");
    armazenado[pos + 1] = 'W';
    EXPECT_NE(erroDe(armazenado).find("danificada"), std::string::npos) << erroDe(armazenado);
}
