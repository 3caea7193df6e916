// The fields the note's readers take, held against the door's table: a name a reader searches that
// the table's lists of read names do not hold would let an element the table does not know carry
// it past the door, and a number a reader takes must have its layout type there, so that the door
// refuses what the reader would turn into another number.
#include "fiscal_toolkit/security/documento_fiscal.h"
#include "fiscal_toolkit/security/leiaute_assinado.h"
#include "nfe_model/nfe.h"
#include "nfe_model/nfe_reader.h"
#include "nfe_model/nfe_reader_util.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <memory>

#include <set>

using namespace vorq;

namespace {

QString Fonte(const char* arquivo)
{
    QFile f(QStringLiteral(ZEL_SOURCE_DIR "/") + QLatin1String(arquivo));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo;
    return QString::fromUtf8(f.readAll());
}

} // namespace

TEST(CamposLidosTest, CadaCampoDosLeitoresEstaNaTabelaDaPorta)
{
    std::set<QByteArray> lidos;    // in capitals, as the table keeps them
    std::set<QByteArray> tipados; // the fields of a number's type (a decimal, digits, a list), wherever they stand
    for (const leiaute::Grupo* g : leiaute::GruposDoLeiaute()) {
        lidos.insert(g->lidos.cbegin(), g->lidos.cend());
        for (const leiaute::Filho& f : g->filhos)
            if (f.tipo.forma == leiaute::Tipo::Decimal || f.tipo.forma == leiaute::Tipo::Lista
                || f.tipo.forma == leiaute::Tipo::Digitos)
                tipados.insert(f.nome);
    }
    lidos.insert(leiaute::LidosNoDocumento().cbegin(), leiaute::LidosNoDocumento().cend());
    // (read from the authority's protocol and the consumer note's supplement, outside the signed
    // element, which the door checks by their own rules)
    for (const char* n : {"CSTAT", "DHRECBTO", "DIGVAL", "XMOTIVO", "QRCODE", "URLCHAVE"})
        lidos.insert(n);

    static const QRegularExpression nome(QStringLiteral(R"re(ZEL_NOME\("([A-Za-z0-9]+)"\))re"));
    // A decimal read alone (D), in a list of decimals, or into an amount of a group's list.
    static const QRegularExpression decimal(
        QStringLiteral(R"re((?:\bD\(L, |\{)ZEL_NOME\("([A-Za-z0-9]+)"\)(?:\)|, &[A-Za-z.]*\b(?:v|p|q|ad)[A-Z]))re"));
    int vistos = 0;
    for (const char* arquivo : {"nfe_model/nfe_reader.cpp", "nfe_model/nfe_reader_itens.cpp"}) {
        const QString texto = Fonte(arquivo);
        for (auto it = nome.globalMatch(texto); it.hasNext(); ++vistos) {
            const QByteArray n = it.next().captured(1).toUtf8();
            EXPECT_TRUE(lidos.count(n.toUpper())) << arquivo << ": <" << n.toStdString() << ">";
        }
        for (auto it = decimal.globalMatch(texto); it.hasNext();) {
            const QByteArray n = it.next().captured(1).toUtf8();
            EXPECT_TRUE(tipados.count(n)) << arquivo << ": <" << n.toStdString() << "> sem o tipo de um número";
        }
    }
    EXPECT_GT(vistos, 400); // (the two readers' names, found)
}

namespace leitor_indice_test {
// The note with every group the readers take (leitor_indice_test.cpp), and its text.
TNFe NotaRica();
QString Escrever(TNFe& nfe);
} // namespace leitor_indice_test

// Each name the readers search, where they search it: the notes of the fixtures the door takes
// (layouts 2.00 to 4.00, services, the consumer's note) and the note with every group the readers
// take, read through the door's reading with every search held against the table's names read in
// the group searched.
TEST(CamposLidosTest, CadaBuscaDosLeitoresEstaNoGrupoQueATabelaDiz)
{
    const QDir pasta(QStringLiteral(ZEL_SOURCE_DIR "/tests/nfe_model/fixtures/notas"));
    std::vector<std::pair<QString, QByteArray>> notas;
    for (const QString& arquivo : pasta.entryList({QStringLiteral("*.xml")})) {
        QFile f(pasta.filePath(arquivo));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
        if (!arquivo.endsWith(QLatin1String(".lido.xml")))
            notas.emplace_back(arquivo, f.readAll());
    }
    TNFe rica = leitor_indice_test::NotaRica();
    notas.emplace_back(QStringLiteral("rica"), leitor_indice_test::Escrever(rica).toUtf8());
    int lidas = 0;
    nfer::ConferirNomesLidos(true);
    for (const auto& [arquivo, xml] : notas) {
        std::unique_ptr<vorq::TDocumentoFiscal> lido;
        try {
            lido = std::make_unique<vorq::TDocumentoFiscal>(xml);
        } catch (const std::exception&) {
            continue; // (a form the door does not take: read by the text's ways alone)
        }
        const vorq::TDocumentoFiscal& doc = *lido;
        ASSERT_NE(doc.Leitura(), nullptr) << arquivo.toStdString();
        TNFe nfe;
        TNFeR leitor(nfe);
        ASSERT_TRUE(leitor.LerPlano(*doc.Leitura(), doc.Texto())) << arquivo.toStdString();
        EXPECT_GT(nfe.Det.Count(), 0) << arquivo.toStdString();
        for (const QString& fora : nfer::NomesLidosForaDaTabela())
            ADD_FAILURE() << arquivo.toStdString() << ": " << fora.toStdString();
        ++lidas;
    }
    nfer::ConferirNomesLidos(false);
    EXPECT_GE(lidas, 7);

    // A name searched where the table does not read it is told, with the group searched.
    QFile f(pasta.filePath(QStringLiteral("normal_400.xml")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const vorq::TDocumentoFiscal doc(f.readAll());
    ASSERT_NE(doc.Leitura(), nullptr);
    nfer::IndicePlano indice;
    ASSERT_TRUE(indice.Montar(*doc.Leitura(), doc.Texto()));
    nfer::LeitorPlano R{indice};
    nfer::ConferirNomesLidos(true);
    R.GrupoDoArquivo();
    ASSERT_TRUE(R.Extrai(1, ZEL_NOME("ide")));
    EXPECT_EQ(R.Str(ZEL_NOME("nNF")), QStringLiteral("1234"));
    (void)R.Str(ZEL_NOME("vProd"));
    R.GrupoDoArquivo();
    (void)R.Str(ZEL_NOME("vBC"));
    nfer::ConferirNomesLidos(false);
    EXPECT_EQ(nfer::NomesLidosForaDaTabela(), (std::vector<QString>{QStringLiteral("ide/vProd"), QStringLiteral("/vBC")}));
    indice.Soltar();
}

// The table holds each situation group with its own fields in the layout's order: the fields read
// under ICMS are each of some situation, and every situation's fields are read or typed.
TEST(CamposLidosTest, GruposDeSituacaoComCamposProprios)
{
    const leiaute::Grupo* icms = leiaute::GrupoDoLeiaute("imposto", "ICMS");
    ASSERT_NE(icms, nullptr);
    std::set<QByteArray> nasSituacoes;
    for (const leiaute::Filho& s : icms->filhos) {
        ASSERT_NE(s.grupo, nullptr) << s.nome.toStdString();
        EXPECT_TRUE(s.grupo->ordenado) << s.nome.toStdString();
        EXPECT_TRUE(s.grupo->filhos.size() >= 2 && s.grupo->filhos[0].nome == "orig" && s.grupo->filhos[0].obrigatorio)
            << s.nome.toStdString();
        for (const leiaute::Filho& f : s.grupo->filhos)
            nasSituacoes.insert(f.nome.toUpper());
    }
    for (const QByteArray& l : icms->lidos)
        EXPECT_TRUE(nasSituacoes.count(l)) << l.toStdString();
    const struct {
        const char* grupo;
        const char* campo;
        bool tem;
    } casos[] = {
        {"ICMS00", "vBCST", false}, {"ICMS00", "CSOSN", false}, {"ICMS10", "vBCST", true},
        {"ICMSSN102", "vICMS", false}, {"ICMSSN101", "CST", false}, {"ICMS53", "qBCMonoDif", true},
        {"ICMS53", "adRemICMSDif", true}, {"ICMS40", "indDeduzDeson", true}, {"ICMS00", "indDeduzDeson", false},
    };
    for (const auto& c : casos) {
        const leiaute::Grupo* g = leiaute::GrupoDoLeiaute("ICMS", c.grupo);
        ASSERT_NE(g, nullptr) << c.grupo;
        bool tem = false;
        for (const leiaute::Filho& f : g->filhos)
            tem = tem || f.nome == c.campo;
        EXPECT_EQ(tem, c.tem) << c.grupo << '/' << c.campo;
    }
}
