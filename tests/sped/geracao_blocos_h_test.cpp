// Block H (the February inventory), the opening records of G, K and 1, and the whole monthly file
// from blocks 0 to 9, generated behind the screen and through "Gerar o arquivo do SPED Fiscal
// completo", each passing the structural self-check.
#include "bloco0_fixture.h"
#include "escritor_verificacao.h"
#include "geracao_mes.h"

#include "sped/efd/efd_bloco_1.h"
#include "sped/efd/efd_bloco_d.h"
#include "sped/efd/efd_bloco_h.h"
#include "sped/efd/efd_sped_fiscal.h"
#include "sped/forms/frm_sped_fiscal.h"
#include "sped/geracao/geracao_bloco_h.h"
#include "sped/geracao/geracao_efd.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

namespace geracao_blocos_h_test {

using zel::texto::Moeda;

QByteArray ler(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int conta(const QStringList& linhas, const char* reg)
{
    int n = 0;
    for (const QString& l : linhas)
        n += l.startsWith(QLatin1Char('|') + QLatin1String(reg) + QLatin1Char('|'));
    return n;
}

class GeracaoBlocosHCompleto : public SpedBloco0Test {
protected:
    // Stock: product 1 has 8 at the end of 2025 (10 in on the last evening, 2 out before; 5 more in
    // January stay out), product 2 has 3, product 3 none. Costs 2.50 and 10; sale prices apart.
    // February 2026 also has a CT-e and a telephone bill besides March's goods notes.
    static void estoque()
    {
        mes();
        exec("UPDATE materia_prima SET PRT_PRECO_CUSTO = 2.5, PRT_VALOR_VENDA = 99 WHERE id = 1");
        exec("UPDATE materia_prima SET PRT_PRECO_CUSTO = 10, PRT_VALOR_VENDA = 77 WHERE id = 2");
        exec("INSERT INTO estoque_movimento (id, id_produto, entrada_fisico, saida_fisico, data) VALUES "
             "(1, 1, 10, 0, '2025-12-31 23:00:00'), (2, 1, 0, 2, '2025-11-01 10:00:00'), "
             "(3, 1, 5, 0, '2026-01-05 08:00:00'), (4, 2, 3, 0, '2025-06-01 09:00:00')");
    }

    static void fevereiro()
    {
        estoque();
        notaSped(20, "F", 2, 11, QDate(2026, 2, 10), QStringLiteral("57"));
        itemSped(20, 20, 1, 3, "H", 1, 150);
        notaSped(21, "F", 1, 10, QDate(2026, 2, 11), QStringLiteral("22"));
        itemSped(21, 21, 1, 3, "H", 1, 60);
        notaSped(22, "F", 1, 10, QDate(2026, 2, 12));
        itemSped(22, 22, 1, 1, "UN", 2, 40);
    }

    QByteArray gera(TGeracaoEFD& g, int ano, int mes, const QString& arquivo)
    {
        return efd_teste::GerarMes(g, dir->path(), arquivo, ano, mes, true);
    }

    static TBloco_H& blocoH(TGeracaoEFD& g) { return dynamic_cast<TBloco_H&>(g.VorqSPEDFiscal().Bloco_H()); }
};

TEST_F(GeracaoBlocosHCompleto, ForaDeFevereiroSoH001SemDados)
{
    estoque();
    for (int mes : {1, 3, 12}) {
        SCOPED_TRACE(mes);
        TGeracaoEFD g;
        g.AtualizaPeriodo(2026, mes);
        g.BlocoH();
        EXPECT_EQ(blocoH(g).RegistroH001()->IND_MOV, imSemDados);
        EXPECT_EQ(blocoH(g).RegistroH001()->RegistroH005.Count(), 0);
    }
}

TEST_F(GeracaoBlocosHCompleto, FevereiroInventariaTodosOsProdutosNoFimDoAnoAnteriorACusto)
{
    estoque();
    EXPECT_EQ(DataInventario(QDate(2026, 2, 1)), QDate(2025, 12, 31));
    TGeracaoEFD g;
    g.AtualizaPeriodo(2026, 2);
    g.BlocoH();
    TRegistroH001* h001 = blocoH(g).RegistroH001();
    EXPECT_EQ(h001->IND_MOV, imComDados);
    ASSERT_EQ(h001->RegistroH005.Count(), 1);
    const TRegistroH005* h005 = h001->RegistroH005[0];
    EXPECT_EQ(h005->DT_INV, QDate(2025, 12, 31));
    EXPECT_EQ(h005->MOT_INV, miFinalPeriodo);
    EXPECT_EQ(h005->VL_INV, Moeda::DeDouble(50)); // 8 × 2.50 + 3 × 10
    ASSERT_EQ(h005->RegistroH010.Count(), 3);
    const struct {
        const char* item;
        const char* unidade;
        double quantidade, unitario, valor;
    } esperados[] = {{"1", "UN", 8, 2.5, 20}, {"2", "KG", 3, 10, 30}, {"3", "H", 0, 0, 0}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(esperados[i].item);
        const TRegistroH010* r = h005->RegistroH010[i];
        EXPECT_EQ(r->COD_ITEM, esperados[i].item);
        EXPECT_EQ(r->UNID, esperados[i].unidade);
        EXPECT_DOUBLE_EQ(r->QTD, esperados[i].quantidade);
        EXPECT_DOUBLE_EQ(r->VL_UNIT, esperados[i].unitario);
        EXPECT_EQ(r->VL_ITEM, Moeda::DeDouble(esperados[i].valor));
        EXPECT_EQ(r->IND_PROP, piInformante);
        EXPECT_TRUE(r->COD_PART.isEmpty());
    }
}

TEST_F(GeracaoBlocosHCompleto, ArquivoCompletoDeFevereiroDeUmaVezEConcomitante)
{
    fevereiro();
    TGeracaoEFD g;
    const QByteArray arquivo = gera(g, 2026, 2, "fevereiro.txt");
    EXPECT_EQ(efd_teste::VerificaEstruturaEFD(arquivo), QStringList());
    const QStringList l = efd_teste::LinhasEFD(arquivo);
    for (const char* bloco : {"0001", "C001", "D001", "E001", "H001", "1001"})
        EXPECT_TRUE(l.contains(QStringLiteral("|%1|0|").arg(QLatin1String(bloco)))) << bloco;
    EXPECT_EQ(conta(l, "C100"), 1);
    EXPECT_EQ(conta(l, "D100"), 1);
    EXPECT_EQ(conta(l, "D190"), 1);
    EXPECT_EQ(conta(l, "D500"), 1);
    EXPECT_EQ(conta(l, "D590"), 1);
    EXPECT_EQ(conta(l, "E100"), 1);
    EXPECT_EQ(conta(l, "E110"), 1);
    EXPECT_EQ(conta(l, "E500"), 1);
    EXPECT_EQ(conta(l, "E520"), 1);
    EXPECT_TRUE(l.contains("|G001|1|"));
    EXPECT_TRUE(l.contains("|K001|1|"));
    EXPECT_TRUE(l.contains("|H005|31122025|50,00|01|"));
    EXPECT_EQ(conta(l, "H010"), 3);
    EXPECT_TRUE(l.contains("|1010|N|N|N|N|N|N|N|N|N|"));
    EXPECT_TRUE(l.contains("|9900|H010|3|"));
    // Every inventoried product stands in block 0.
    for (const char* item : {"1", "2", "3"}) {
        const QString inicio = QStringLiteral("|0200|%1|").arg(QLatin1String(item));
        EXPECT_EQ(std::count_if(l.begin(), l.end(), [&](const QString& x) { return x.startsWith(inicio); }), 1) << item;
    }
    EXPECT_EQ(l.last(), QStringLiteral("|9999|%1|").arg(l.size()));

    TGeracaoEFD c;
    c.Concomitante = true;
    c.BufferNotas = 1;
    EXPECT_EQ(gera(c, 2026, 2, "fevereiro_concomitante.txt"), arquivo);
}

class GeracaoBlocosTela : public GeracaoBlocosHCompleto {
protected:
    void SetUp() override
    {
        GeracaoBlocosHCompleto::SetUp();
        hojeAnterior = TfrmSPEDFiscal::Hoje();
        escolherAnterior = TfrmSPEDFiscal::EscolherArquivo();
        TfrmSPEDFiscal::Hoje() = [] { return QDate(2026, 3, 20); }; // proposes February 2026
        escolhido = dir->file("efd_fevereiro.txt");
        TfrmSPEDFiscal::EscolherArquivo() = [this](QWidget*, const QString&, const QString&) { return escolhido; };
    }
    void TearDown() override
    {
        TfrmSPEDFiscal::Hoje() = hojeAnterior;
        TfrmSPEDFiscal::EscolherArquivo() = escolherAnterior;
        GeracaoBlocosHCompleto::TearDown();
    }

    std::function<QDate()> hojeAnterior;
    std::function<QString(QWidget*, const QString&, const QString&)> escolherAnterior;
    QString escolhido;
};

TEST_F(GeracaoBlocosTela, CompletoEGerarTXTEscrevemOMesInteiro)
{
    fevereiro();
    TfrmSPEDFiscal f;
    f.show();
    ASSERT_EQ(f.cbMes->currentText(), "Fevereiro");
    f.cbAtividade->setCurrentIndex(1); // "1 – Outros": no IPI assessment
    // One press runs every block and writes the file; the window is ready for the next run.
    f.btnB_Completo->click();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    EXPECT_TRUE(f.btnB_0->isEnabled());
    EXPECT_TRUE(f.btnTXT->isEnabled());
    const QByteArray arquivo = ler(escolhido);
    EXPECT_EQ(efd_teste::VerificaEstruturaEFD(arquivo), QStringList());
    const QStringList l = efd_teste::LinhasEFD(arquivo);
    EXPECT_EQ(conta(l, "E110"), 1);
    EXPECT_EQ(conta(l, "E500") + conta(l, "E510") + conta(l, "E520") + conta(l, "E530"), 0);
    EXPECT_EQ(conta(l, "H010"), 3);
    EXPECT_TRUE(l.contains("|1010|N|N|N|N|N|N|N|N|N|"));
    EXPECT_EQ(f.memoTXT->blockCount(), l.size());
    if (const QByteArray pasta = qgetenv("ZELMORA_SCREENSHOT_DIR"); !pasta.isEmpty())
        f.grab().save(QDir(QString::fromLocal8Bit(pasta)).filePath("sped_fiscal_completo.png"));
}

TEST_F(GeracaoBlocosTela, BlocoDComConsultaQueFalhaFicaHabilitado)
{
    fevereiro();
    TfrmSPEDFiscal f;
    f.show();
    f.btnB_0->click();
    f.btnB_C->click();
    ASSERT_TRUE(f.btnB_D->isEnabled());
    COMO_ADMINISTRADOR("RENAME TABLE NOTA_FISCAL TO NOTA_FISCAL_FORA");
    f.btnB_D->click();
    COMO_ADMINISTRADOR("RENAME TABLE NOTA_FISCAL_FORA TO NOTA_FISCAL");
    EXPECT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(f.btnB_D->isEnabled());
    EXPECT_FALSE(f.btnB_E->isEnabled());
    f.btnB_D->click();
    EXPECT_FALSE(f.btnB_D->isEnabled());
    EXPECT_TRUE(f.btnB_E->isEnabled());
    EXPECT_EQ(dynamic_cast<TBloco_D&>(f.Geracao().VorqSPEDFiscal().Bloco_D()).RegistroD001()->RegistroD100.Count(), 1);
}

} // namespace geracao_blocos_h_test
