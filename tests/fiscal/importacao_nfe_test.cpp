// Import of NF-e documents into the note tables: the header with seals and processes, the items
// with declarations, exports and batches, the references, the supplier product ties, and the
// import run (one transaction for every document, the duplicate check, the party creation).
#include "nota_fixture.h"

#include "fiscal/dm_pesquisa_fiscal.h"
#include "fiscal/importacao_nfe.h"
#include "fiscal/tamanhos_textos_nota.h"
#include "fiscal/dm_manutencao_fiscal.h"
#include "platform/db/connection.h"
#include "fiscal_toolkit/xml/gerador.h"
#include "fiscal_toolkit/xml/leitor.h"
#include "nfe_model/nfe_reader.h"
#include "nfe_model/nfe_writer.h"
#include "support/fuso_teste.h"
#include "support/idas_e_voltas.h"
#include "support/linha_presa.h"

#include <QElapsedTimer>
#include <QSet>

#include <functional>

using namespace zel::fiscal;

namespace {

const char* const kChave = "35260411222333000181550010000012341000012345";

// A supplier's document (issuer 11.222.333/0001-81, recipient the company) with two goods items
// and its totals.
TNFe documentoFornecedor(int numero = 1234)
{
    TNFe n;
    n.infNFe.ID = QStringLiteral("NFe") + QString::fromLatin1(kChave);
    n.Ide.modelo = 55;
    n.Ide.serie = 1;
    n.Ide.nNF = numero;
    n.Ide.dEmi = QDateTime(QDate(2026, 4, 2), QTime(9, 15, 0));
    n.Ide.dSaiEnt = QDateTime(QDate(2026, 4, 3), QTime(0, 0));
    n.Ide.hSaiEnt = QDateTime(QDate(2026, 4, 3), QTime(10, 30, 0));
    n.Ide.tpNF = tnSaida;
    n.Ide.tpEmis = teNormal;
    n.Ide.finNFe = fnNormal;
    n.Emit.CNPJCPF = "11222333000181";
    n.Emit.CRT = crtRegimeNormal;
    n.Dest.CNPJCPF = "11111111000191";
    n.InfAdic.infCpl = "Pedido 77";

    auto& a = n.Det.Add();
    a.Prod.nItem = 1;
    a.Prod.cProd = "FOR-1";
    a.Prod.xProd = "Parafuso sextavado";
    a.Prod.NCM = "73181500";
    a.Prod.CFOP = "5102";
    a.Prod.uCom = "CX";
    a.Prod.qCom = 2;
    a.Prod.vUnCom = 12.3456;
    a.Prod.vProd = 24.6912;
    a.Prod.IndTot = itSomaTotalNFe;
    a.Imposto.ICMS.CST = cst00;
    a.Imposto.ICMS.vBC = 24.69;
    a.Imposto.ICMS.pICMS = 18;
    a.Imposto.ICMS.vICMS = 4.44;
    a.Imposto.IPI.CST = ipi50;
    a.Imposto.IPI.pIPI = 10;
    a.Imposto.IPI.vIPI = 15;
    a.Imposto.PIS.CST = pis01;
    a.Imposto.COFINS.CST = cof01;

    auto& b = n.Det.Add();
    b.Prod.nItem = 2;
    b.Prod.cProd = "P1";
    b.Prod.xProd = "Isento";
    b.Prod.CFOP = "5949";
    b.Prod.uCom = "UN";
    b.Prod.qCom = 1;
    b.Prod.vProd = 5;
    b.Imposto.ICMS.CST = cst40;
    b.Imposto.IPI.CST = ipi99;
    b.Imposto.PIS.CST = pis07;
    b.Imposto.COFINS.CST = cof07;
    // The totals the layout's rule gives (the items at cents): products 24.69 + 5.00, IPI 15.00.
    TICMSTot& t = n.Total.ICMSTot;
    t.vBC = 24.69;
    t.vICMS = 4.44;
    t.vProd = 29.69;
    t.vIPI = 15;
    t.vNF = 44.69;
    return n;
}

// The same of layout versao, under a key of its own numbered numero.
TNFe documentoDaVersao(int numero, double versao)
{
    TNFe n = documentoFornecedor(numero);
    n.infNFe.ID = QStringLiteral("NFe") + QString::fromLatin1(kChave).left(30) + QStringLiteral("%1").arg(numero, 14, 10, QChar('0'));
    n.infNFe.SetVersao(versao);
    return n;
}

} // namespace

class ImportacaoNFeTest : public NotaFiscalTest {
protected:
    void SetUp() override
    {
        NotaFiscalTest::SetUp();
        empresa();
        exec("INSERT INTO NF_CFOP (CODIGO, ATUALIZAR_ESTOQUE) VALUES (5949, 'N')");
    }
    void TearDown() override
    {
        DestruirDMPesquisaFiscal();
        NotaFiscalTest::TearDown();
    }
    // The import's writers run inside its unit.
    int importar(const TNFe& n, TTipoEmissaoNF tipo = teEntradaProdutos, int participante = 10,
                 int transportadora = -1)
    {
        int id = -1;
        zel::db::runUnit(zel::db::Connection::shared(),
                         [&] { id = InserirNF(n, 1102, participante, transportadora, tipo); });
        return id;
    }
    static QString texto(const QString& sql, const QVariantMap& p = {}) { return scalar(sql, p).toString(); }
};

// ------------------------------------------------------------------------------ header

TEST_F(ImportacaoNFeTest, ASuppliersDocumentBecomesAnOpenImportedEntryNoteWithItsKey)
{
    const int id = importar(documentoFornecedor());
    ASSERT_GT(id, 0);
    EXPECT_EQ(texto("SELECT CONCAT_WS('|', NFE_CHAVE, NFE_TPNF, NFE_STATUS, NFE_TIPO_CADASTRO, NFE_NNF, NFE_MOD, "
                    "NFE_SERIE, NFE_DEMI, NFE_HEMI, NFE_DSAIENT, NFE_HSAIENT, NFE_PRT_ID, NFE_CFOP, NFE_NFCPL, "
                    "NFE_POSSUI_RETENCAO, NFE_VRETPIS, NFE_VOL_POSSUI, NFE_REBOQUE_POSSUI, NFE_ENT_ENDERECO, "
                    "NFE_RETTRANSP_VSERV_POSSUI) FROM NOTA_FISCAL WHERE NFE_ID = :ID",
                    {{"ID", id}}),
              QString::fromLatin1(kChave) +
                  "|2|A|I|000001234|55|1|2026-04-02|2026-04-02 09:15:00|2026-04-03|10:30:00|10|1102|Pedido 77|N|0.0000|N|N|N|N");
    // Normal emission, no carrier: contingency and carrier columns stay empty.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL WHERE NFE_ID = :ID AND NFE_DHCONT IS NULL AND NFE_XJUST IS NULL "
                     "AND NFE_TRANSP_PRT_ID IS NULL AND NFE_DCOMPET IS NULL AND NFE_VOL_QVOL IS NULL",
                     {{"ID", id}})
                  .toInt(),
              1);
    // The document's own type is exit; the company's side decides the stored direction.
    EXPECT_EQ(TipoEmissaoDocumento(documentoFornecedor(), "11.111.111/0001-91"), teEntradaProdutos);
    TNFe propria = documentoFornecedor();
    propria.Emit.CNPJCPF = "11111111000191";
    EXPECT_EQ(TipoEmissaoDocumento(propria, "11.111.111/0001-91"), teSaida);
    propria.Ide.tpNF = tnEntrada;
    EXPECT_EQ(TipoEmissaoDocumento(propria, "11.111.111/0001-91"), teEntrada);
}

// The payment indicator the note carries: in ide up to 3.10, in each detPag from 4.00 (optional
// there), where a duplicate falling due after the issue also says the note is on term.
TEST_F(ImportacaoNFeTest, ThePaymentIndicatorComesFromTheLayoutsOwnPlace)
{
    const QDate emissao(2026, 4, 2);
    const struct {
        const char* nome;
        double versao;
        TdcIndicadorPagamento ide;
        QList<std::pair<TdcIndicadorPagamento, TdcFormaPagamento>> pagamentos;
        QDate vencimento;   // a duplicate's, when valid
        int esperado;
    } casos[] = {
        {"3.10 a prazo em ide", 3.10, ipPrazo, {{ipVista, fpDinheiro}}, {}, 1},
        {"3.10 outros em ide", 3.10, ipOutras, {}, {}, 2},
        {"4.00 a prazo em detPag", 4.00, ipVista, {{ipVista, fpDinheiro}, {ipPrazo, fpDuplicataMercantil}}, {}, 1},
        {"4.00 sem indicador, duplicata vencendo depois", 4.00, ipVista, {{ipVista, fpDuplicataMercantil}}, emissao.addDays(30), 1},
        {"4.00 à vista, duplicata no dia", 4.00, ipVista, {{ipVista, fpDinheiro}}, emissao, 0},
        {"4.00 sem pagamento", 4.00, ipVista, {{ipVista, fpSemPagamento}}, {}, 2},
        {"4.00 ide de outra versão não vale", 4.00, ipPrazo, {{ipVista, fpDinheiro}}, {}, 0},
    };
    int numero = 3000;
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nome);
        TNFe n = documentoDaVersao(++numero, k.versao);
        n.Ide.indPag = k.ide;
        for (const auto& [indicador, forma] : k.pagamentos) {
            TpagCollectionItem& p = n.pag.Add();
            p.indPag = indicador;
            p.tPag = forma;
        }
        if (k.vencimento.isValid())
            n.Cobr.Dup.Add().dVenc = QDateTime(k.vencimento, QTime(0, 0));
        const int id = importar(n);
        ASSERT_GT(id, 0);
        EXPECT_EQ(scalar("SELECT NFE_INDPAG FROM NOTA_FISCAL WHERE NFE_ID = :ID", {{"ID", id}}).toInt(), k.esperado);
    }
}

TEST_F(ImportacaoNFeTest, OnlyTheFirstVolumeAndTrailerAreStoredWithTheFirstVolumesSeals)
{
    TNFe n = documentoFornecedor();
    for (int v = 1; v <= 3; ++v) {
        auto& vol = n.Transp.Vol.Add();
        vol.qVol = v * 10;
        vol.esp = QStringLiteral("CAIXA %1").arg(v);
        vol.pesoL = 1.5 * v;
        vol.pesoB = 2.25 * v;
        vol.Lacres.Add().nLacre = QStringLiteral("L%1A").arg(v);
        vol.Lacres.Add().nLacre = QStringLiteral("L%1B").arg(v);
    }
    n.Transp.Reboque.Add().placa = "AAA1111";
    n.Transp.Reboque.Add().placa = "BBB2222";
    n.Transp.Transporta.CNPJCPF = "99888777000166";
    const int id = importar(n, teEntradaProdutos, 10, 5);
    EXPECT_EQ(texto("SELECT CONCAT_WS('|', NFE_VOL_POSSUI, NFE_VOL_QVOL, NFE_VOL_ESP, NFE_VOL_PESOL, NFE_VOL_PESOB, "
                    "NFE_REBOQUE_POSSUI, NFE_REBOQUE_PLACA, NFE_TRANSP_PRT_ID) FROM NOTA_FISCAL WHERE NFE_ID = :ID",
                    {{"ID", id}}),
              "S|10|CAIXA 1|1.5|2.25|S|AAA1111|5");
    zel::db::Query q("SELECT NFL_NLACRE FROM NOTA_FISCAL_LACRE WHERE NFL_NFE_ID = :ID ORDER BY NFL_ID");
    q.bind("ID", id);
    q.exec();
    QStringList lacres;
    while (q.next())
        lacres << q.value(0).toString();
    EXPECT_EQ(lacres, QStringList({"L1A", "L1B"}));
}

TEST_F(ImportacaoNFeTest, TwoDocumentsInARowShareNothingAndContingencyAndProcessesAreKept)
{
    TNFe a = documentoFornecedor(1);
    a.Ide.tpEmis = teContingencia;
    a.Ide.dhCont = QDateTime(QDate(2026, 4, 1), QTime(8, 0, 5));
    a.Ide.xJust = "Sem comunicacao com a SEFAZ";
    a.Total.retTrib.vRetPIS = 1.5;
    a.InfAdic.procRef.Add().nProc = "PROC-1";
    a.InfAdic.procRef[0].indProc = ipOutros;
    TNFe b = documentoFornecedor(2);
    b.infNFe.ID = "NFe123";   // not 47 characters: no key
    const int ia = importar(a), ib = importar(b);
    EXPECT_EQ(texto("SELECT CONCAT_WS('|', NFE_DHCONT, NFE_HCONT, NFE_XJUST, NFE_POSSUI_RETENCAO, NFE_VRETPIS, "
                    "NFE_TPEMIS) FROM NOTA_FISCAL WHERE NFE_ID = :ID",
                    {{"ID", ia}}),
              "2026-04-01|08:00:05|Sem comunicacao com a SEFAZ|S|1.5000|2");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL WHERE NFE_ID = :ID AND NFE_CHAVE IS NULL AND NFE_DHCONT IS NULL "
                     "AND NFE_XJUST IS NULL AND NFE_POSSUI_RETENCAO = 'N'",
                     {{"ID", ib}})
                  .toInt(),
              1);
    EXPECT_EQ(texto("SELECT CONCAT_WS('|', NFP_NPROC, NFP_INDPROC, NFP_NFE_ID) FROM NOTA_FISCAL_PROCESSO"),
              QStringLiteral("PROC-1|9|%1").arg(ia));
}

// ------------------------------------------------------------------------------ items

// What a document's items share is read once, in one statement (the stock flags of the products
// chosen for them, each CFOP's own code and stock flag); the items' keys are taken in one block and
// their rows written a hundred, fifty, twenty or ten at a time, what is left in one statement. So
// each item more costs a fraction of a round trip; a note of 112 items (a hundred, ten and two)
// stores every item once, in order, with its product.
TEST_F(ImportacaoNFeTest, ItemRowsAreWrittenInBatches)
{
    exec("INSERT INTO PARAMETRO_CFOP_CORRESPONDENCIA (PCC_ID, PCC_CFO_DE_ID, PCC_CFO_ATE_ID) VALUES (1, 5102, 1102)");
    for (int p = 100; p < 130; ++p)
        exec("INSERT INTO materia_prima (id, codigo, nome, f_movimenta_estoque) VALUES (:id, :c, 'Produto', 'S')",
             {{"id", p}, {"c", QStringLiteral("P%1").arg(p)}});
    auto& lista = *DMPesquisaFiscal().cdsNfeItemImportar;
    int numero = 0;
    // A note of that many items, item i tied to product 100 + i % 30; its NFE_ID and cost.
    auto importarItens = [&](int itens, int& id) {
        TNFe n = documentoFornecedor(++numero);
        n.infNFe.ID.clear();
        n.Det.Clear();
        lista.createDataSet();
        for (int i = 1; i <= itens; ++i) {
            auto& d = n.Det.Add();
            d.Prod.nItem = i;
            d.Prod.cProd = QStringLiteral("FOR-%1").arg(i);
            d.Prod.CFOP = i % 2 ? "5102" : "5949";
            d.Prod.uCom = "UN";
            d.Prod.qCom = 1;
            d.Prod.vProd = 5;
            d.Imposto.ICMS.CST = cst40;
            lista.append();
            lista.setValue("Item", i);
            lista.setValue("CodigoProduto", 100 + i % 30);
            lista.setValue("UCom", "UN");
            lista.setValue("Unidade", "UN");
            lista.post();
        }
        return zeltest::idasEVoltasDe(zel::db::Connection::shared(), [&] { id = importar(n); });
    };
    const QString conferir = "SELECT COUNT(*), COUNT(DISTINCT NFI_ID), COUNT(DISTINCT NFI_NITEM), "
                             "SUM(NFI_PRD_ID = 100 + NFI_NITEM MOD 30 AND NFI_ATUALIZAR_ESTOQUE = IF(NFI_CFOP = 5949, 'N', 'S')) "
                             "FROM NOTA_FISCAL_ITEM WHERE NFI_NFE_ID = :n";
    auto conferirItens = [&](int id, int itens) {
        zel::db::Query q(conferir);
        q.bind("n", id);
        q.exec();
        ASSERT_TRUE(q.next());
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(q.value(c).toInt(), itens) << c;
    };
    const double porItem = zeltest::idasEVoltasPorItemAMais([&](int itens) {
        int id = -1;
        const int custo = importarItens(itens, id);
        conferirItens(id, itens);
        return custo;
    });
    EXPECT_LE(porItem, 0.25);
    int id = -1;
    importarItens(112, id);
    conferirItens(id, 112);
}

TEST_F(ImportacaoNFeTest, ItemsCarryTheDocumentsValuesAndTheRelatedOwnProduct)
{
    exec("INSERT INTO PARAMETRO_CFOP_CORRESPONDENCIA (PCC_ID, PCC_CFO_DE_ID, PCC_CFO_ATE_ID) VALUES (1, 5102, 1102)");
    exec("INSERT INTO PARAMETRO_NOTA_FISCAL (PNF_ID) VALUES (1)");   // PNF_IMPORTACAO_ITEM empty
    auto& lista = *DMPesquisaFiscal().cdsNfeItemImportar;
    lista.createDataSet();
    for (auto [item, produto, unidade, fator] : {std::tuple{1, 1, "UN", 12.0}, std::tuple{2, 3, "UN", 0.0}}) {
        lista.append();
        lista.setValue("Item", item);
        lista.setValue("CodigoProduto", produto);
        lista.setValue("UCom", item == 1 ? "CX" : "UN");
        lista.setValue("Unidade", unidade);
        lista.setValue("FatorConversao", fator);
        lista.post();
    }
    const int id = importar(documentoFornecedor());

    zel::db::Query q("SELECT NFI_NITEM, NFI_PRD_ID, NFI_CFOP, NFI_UNIDADE_CONVERSAO, NFI_FATOR_CONVERSAO, "
                     "NFI_CALCULO_AUTOMATICO, NFI_TIPO_ITEM, NFI_ICMS_VBC, NFI_ICMS_CST, NFI_IPI_VIPI, "
                     "NFI_IPI_TIPO_CALCULO, NFI_ATUALIZAR_ESTOQUE, NFI_TIPO_TRIBUTACAO, NFI_VUNCOM, NFI_ISSQN_VBC, "
                     "NFI_PIS_CST, NFI_CRT FROM NOTA_FISCAL_ITEM WHERE NFI_NFE_ID = :ID ORDER BY NFI_NITEM");
    q.bind("ID", id);
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).toInt(), 1);
    EXPECT_EQ(q.value(2).toInt(), 1102);   // the own CFOP of the supplier's 5102
    EXPECT_EQ(q.value(3).toString(), "UN");
    EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 12);
    EXPECT_EQ(q.value(5).toString(), "S");
    EXPECT_EQ(q.value(6).toString(), "00");
    EXPECT_DOUBLE_EQ(q.value(7).toDouble(), 24.69);
    EXPECT_EQ(q.value(8).toString(), "00");
    EXPECT_DOUBLE_EQ(q.value(9).toDouble(), 15);
    EXPECT_EQ(q.value(10).toInt(), 0);   // by rate
    EXPECT_EQ(q.value(11).toString(), "S");
    EXPECT_EQ(q.value(12).toInt(), 0);
    EXPECT_DOUBLE_EQ(q.value(13).toDouble(), 12.3456);
    EXPECT_TRUE(q.value(14).isNull());
    EXPECT_EQ(q.value(15).toString(), "01");
    EXPECT_EQ(q.value(16).toInt(), 3);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).toInt(), 3);
    EXPECT_EQ(q.value(2).toInt(), 5949);   // no correspondence: the supplier's own
    EXPECT_TRUE(q.value(3).isNull());      // same unit: no conversion
    EXPECT_TRUE(q.value(4).isNull());
    EXPECT_TRUE(q.value(7).isNull());      // exempt: no ICMS base
    EXPECT_EQ(q.value(8).toString(), "40");
    EXPECT_EQ(q.value(11).toString(), "N");   // product and CFOP 5949 move no stock
}

namespace {

// The note as the import gets it: written to its text and read back, each field from its own
// element (dhSaiEnt with its offset, nFCI, an item's ICMSUFDest group).
TNFe comoLida(TNFe& n)
{
    TNFeW w(n);
    w.GerarXml();
    TNFe lida;
    TNFeR r(lida);
    r.Leitor().Arquivo = w.Gerador().ArquivoFormatoXML;
    r.LerXml();
    return lida;
}

} // namespace

// What a supplier wrote of the exit and of the first item's sharing and FCI is booked as written,
// on a machine whose clock runs at UTC (a time moved to its zone would show); the other item and
// the notes without them keep those columns empty.
TEST_F(ImportacaoNFeTest, ExitTimeInterstateSharingAndFciAreBookedAsWritten)
{
    zeltest::FusoLocal maquina(zeltest::kFusoUTC);
    const auto escrito = [](int h, int min, int horas) {
        return QDateTime(QDate(2026, 4, 3), QTime(h, min), Qt::OffsetFromUTC, horas * 3600);
    };
    const QString fci = QStringLiteral("B01F70AF-10BF-4B1F-848C-65FF57F616FE");
    const struct {
        const char* nome;
        double versao;
        QDateTime saida;     // dhSaiEnt (dSaiEnt in 2.00)
        QTime hora;          // hSaiEnt (2.00), when valid
        bool partilha;       // the first item carries ICMSUFDest and nFCI
        const char* nota;    // NFE_DSAIENT|NFE_HSAIENT
    } casos[] = {
        {"4.00, saída às 23:55 no Acre", 4.00, escrito(23, 55, -5), {}, true, "2026-04-03|23:55:00"},
        {"3.10, saída às 00:10 em Brasília", 3.10, escrito(0, 10, -3), {}, true, "2026-04-03|00:10:00"},
        {"4.00 sem saída", 4.00, {}, {}, false, "-|-"},
        {"2.00 com hSaiEnt", 2.00, QDateTime(QDate(2026, 4, 3), QTime(0, 0)), QTime(10, 30), false, "2026-04-03|10:30:00"},
        {"2.00 só com a data", 2.00, QDateTime(QDate(2026, 4, 3), QTime(0, 0)), {}, false, "2026-04-03|-"},
    };
    const QString colunas =
        "SELECT CONCAT_WS('|', IFNULL(NFI_ICMS_DIFAL_VBCUFDEST, '-'), IFNULL(NFI_ICMS_DIFAL_PFCPUFDEST, '-'), "
        "IFNULL(NFI_ICMS_DIFAL_PICMSUFDEST, '-'), IFNULL(NFI_ICMS_DIFAL_PICMSINTER, '-'), "
        "IFNULL(NFI_ICMS_DIFAL_PICMSINTERPART, '-'), IFNULL(NFI_ICMS_DIFAL_VFCPUFDEST, '-'), "
        "IFNULL(NFI_ICMS_DIFAL_VICMSUFDEST, '-'), IFNULL(NFI_ICMS_DIFAL_VICMSUFREMET, '-'), IFNULL(NFI_NFCI, '-')) "
        "FROM NOTA_FISCAL_ITEM WHERE NFI_NFE_ID = :ID AND NFI_NITEM = :N";
    const QString vazio = "-|-|-|-|-|-|-|-|-";
    int numero = 5000;
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nome);
        TNFe n = documentoDaVersao(++numero, k.versao);
        n.Ide.dSaiEnt = k.saida;
        n.Ide.hSaiEnt = k.hora.isValid() ? QDateTime(QDate(1899, 12, 30), k.hora) : QDateTime();
        if (k.partilha) {
            TDetCollectionItem& d = n.Det[0];
            d.Prod.nFCI = fci;
            TICMSUFDest& u = d.Imposto.ICMSUFDest;
            u.vBCUFDest = 1234.56;
            u.vBCFCPUFDest = 1234.56;
            u.pFCPUFDest = 2;
            u.pICMSUFDest = 17.5;
            u.pICMSInter = 12;
            u.pICMSInterPart = 80;
            u.vFCPUFDest = 24.69;
            u.vICMSUFDest = 54.32;
            u.vICMSUFRemet = 13.58;
        }
        const TNFe lida = comoLida(n);
        ASSERT_EQ(lida.Det.Count(), 2);
        const int id = importar(lida);
        ASSERT_GT(id, 0);
        EXPECT_EQ(texto("SELECT CONCAT_WS('|', IFNULL(NFE_DSAIENT, '-'), IFNULL(NFE_HSAIENT, '-')) FROM NOTA_FISCAL "
                        "WHERE NFE_ID = :ID",
                        {{"ID", id}}),
                  k.nota);
        EXPECT_EQ(texto(colunas, {{"ID", id}, {"N", 1}}),
                  k.partilha ? "1234.5600|2|17.5|12|80|24.6900|54.3200|13.5800|" + fci : vazio);
        EXPECT_EQ(texto(colunas, {{"ID", id}, {"N", 2}}), vazio);
    }
}

TEST_F(ImportacaoNFeTest, ServiceSimplesDeclarationsExportsAndBatchesPerItem)
{
    exec("INSERT INTO PARAMETRO_NOTA_FISCAL (PNF_ID, PNF_IMPORTACAO_ITEM) VALUES (1, '07')");
    TNFe n = documentoFornecedor();
    auto& s = n.Det[0];
    s.Imposto.ISSQN.cSitTrib = ISSQNcSitTribNORMAL;
    s.Imposto.ISSQN.vBC = 100;
    s.Imposto.ISSQN.vAliq = 5;
    s.Imposto.ISSQN.vISSQN = 5;
    s.Imposto.ISSQN.cListServ = "1401";
    auto& g = n.Det[1];
    g.Imposto.ICMS.CSOSN = csosn102;
    g.Imposto.ICMS.CST = cst00;
    auto& di = g.Prod.DI.Add();
    di.nDi = "2601234567";
    di.dDi = QDateTime(QDate(2026, 3, 1), QTime());
    di.cExportador = " 77 ";
    di.adi.Add().nAdicao = 1;
    di.adi.Add().nAdicao = 2;
    auto& vazia = g.Prod.DI.Add();   // no number: neither it nor its additions
    vazia.adi.Add().nAdicao = 9;
    g.Prod.detExport.Add().nDraw = "20260000001";
    auto& med = g.Prod.med.Add();
    med.nLote = "LT-9";
    med.qLote = 1;
    med.dVal = QDateTime(QDate(2027, 1, 31), QTime());
    TNFe propria = n;
    propria.infNFe.ID.clear();

    const int id = importar(propria, teSaida);
    zel::db::Query q("SELECT NFI_ID, NFI_TIPO_TRIBUTACAO, NFI_ISSQN_VBC, NFI_ISSQN_CLISTSERV, NFI_ICMS_ORIG, "
                     "NFI_ICMS_CSOSN, NFI_ICMS_CST, NFI_CALCULO_AUTOMATICO, NFI_TIPO_ITEM FROM NOTA_FISCAL_ITEM "
                     "WHERE NFI_NFE_ID = :ID ORDER BY NFI_NITEM");
    q.bind("ID", id);
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).toInt(), 1);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 100);
    EXPECT_EQ(q.value(3).toString(), "1401");
    EXPECT_TRUE(q.value(4).isNull());   // a service has no ICMS columns
    EXPECT_TRUE(q.value(7).isNull());   // the company's own document: no automatic calculation
    EXPECT_EQ(q.value(8).toString(), "07");
    ASSERT_TRUE(q.next());
    const int itemGoods = q.value(0).toInt();
    EXPECT_EQ(q.value(1).toInt(), 0);
    EXPECT_TRUE(q.value(2).isNull());
    EXPECT_EQ(q.value(5).toString(), "102");
    EXPECT_TRUE(q.value(6).isNull());   // a CSOSN leaves the CST empty

    EXPECT_EQ(texto("SELECT CONCAT_WS('|', NFD_NDI, NFD_DDI, NFD_CEXPORTADOR_PRT_ID) FROM NOTA_FISCAL_DI "
                    "WHERE NFD_NFI_ID = :I",
                    {{"I", itemGoods}}),
              "2601234567|2026-03-01|77");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL_DI").toInt(), 1);
    EXPECT_EQ(texto("SELECT GROUP_CONCAT(NFA_NADICAO ORDER BY NFA_ID) FROM NOTA_FISCAL_ADICAO"), "1,2");
    EXPECT_EQ(texto("SELECT NFX_NDRAW FROM NOTA_FISCAL_EXPORTACAO WHERE NFX_NFI_ID = :I", {{"I", itemGoods}}),
              "20260000001");
    EXPECT_EQ(texto("SELECT CONCAT_WS('|', NFL_LOTE, NFL_DATA_VENCIMENTO) FROM NOTA_FISCAL_LOTE WHERE NFL_NFI_ID = :I",
                    {{"I", itemGoods}}),
              "LT-9|2027-01-31 00:00:00");
}

// ------------------------------------------------------------------------------ references

TEST_F(ImportacaoNFeTest, ReferencesFindStoredNotesAndPartiesByDigitsAndGetTheirCentury)
{
    // A stored paper note 55/1/321 of participant 10 (CNPJ kept punctuated).
    nota(50, "F", 0, 10);
    exec("UPDATE NOTA_FISCAL SET NFE_NNF = '000000321', NFE_MOD = '01', NFE_SERIE = '1' WHERE NFE_ID = 50");
    TNFe n = documentoFornecedor();
    auto& e = n.Ide.NFref.Add();
    e.refNFe = "35260411222333000181550010000000011000000017";
    auto& p = n.Ide.NFref.Add();
    p.RefNF.CNPJ = "11222333000181";
    p.RefNF.modelo = 1;
    p.RefNF.serie = 1;
    p.RefNF.nNF = 321;
    p.RefNF.AAMM = "2305";
    p.RefNF.cUF = 35;
    auto& outraSerie = n.Ide.NFref.Add();
    outraSerie.RefNF = p.RefNF;
    outraSerie.RefNF.serie = 2;
    auto& r = n.Ide.NFref.Add();
    r.RefNFP.CNPJCPF = "12345678909";
    r.RefNFP.modelo = "04";
    r.RefNFP.nNF = 8;
    r.RefNFP.AAMM = "9912";
    auto& c = n.Ide.NFref.Add();
    c.RefECF.nCOO = "123";
    c.RefECF.nECF = "7";
    c.RefECF.modelo = ECFModRef2D;
    const int id = importar(n);

    zel::db::Query q("SELECT NFR_ID, NFR_TIPO, NFR_REFNFE, NFR_REF_NFE, NFR_REFNF_PRT_ID, NFR_REFNF_AAMM, "
                     "NFR_REFNFP_CPF, NFR_REFNFP_CNPJ, NFR_REFNFP_PRT_ID, NFR_REFNFP_AAMM, NFR_REFECF_MOD, "
                     "NFR_REFECF_NCOO, NFR_REFNF_CNPJ FROM NOTA_FISCAL_REFERENCIADA WHERE NFR_NFE_ID = :ID "
                     "ORDER BY NFR_ID");
    q.bind("ID", id);
    q.exec();
    QList<int> ids;
    ASSERT_TRUE(q.next());
    ids << q.value(0).toInt();
    EXPECT_EQ(q.value(1).toString(), "E");
    EXPECT_TRUE(q.value(3).isNull());
    EXPECT_TRUE(q.value(12).isNull());
    ASSERT_TRUE(q.next());
    ids << q.value(0).toInt();
    EXPECT_EQ(q.value(1).toString(), "A");
    EXPECT_EQ(q.value(3).toInt(), 50);
    EXPECT_EQ(q.value(4).toInt(), 10);
    EXPECT_EQ(q.value(5).toDate(), QDate(2023, 5, 1));
    EXPECT_TRUE(q.value(2).isNull());
    ASSERT_TRUE(q.next());
    ids << q.value(0).toInt();
    EXPECT_TRUE(q.value(3).isNull());   // another series: no match
    EXPECT_EQ(q.value(4).toInt(), 10);
    ASSERT_TRUE(q.next());
    ids << q.value(0).toInt();
    EXPECT_EQ(q.value(1).toString(), "R");
    EXPECT_EQ(q.value(6).toString(), "12345678909");
    EXPECT_TRUE(q.value(7).isNull());
    EXPECT_EQ(q.value(8).toInt(), 11);   // the party stored with the punctuated CPF
    EXPECT_EQ(q.value(9).toDate(), QDate(2099, 12, 1));
    ASSERT_TRUE(q.next());
    ids << q.value(0).toInt();
    EXPECT_EQ(q.value(1).toString(), "C");
    EXPECT_EQ(q.value(10).toString(), "2D");
    EXPECT_EQ(q.value(11).toInt(), 123);
    EXPECT_FALSE(q.next());
    for (int i = 1; i < ids.size(); ++i)
        EXPECT_EQ(ids[i], ids[i - 1] + 1);
}

// ------------------------------------------------------------------------------ lookups and ties

TEST_F(ImportacaoNFeTest, LookupsAnswerMinusOneOrFalseWhenNothingMatches)
{
    // A carrier is stored as it was typed, with its marks or without: the note's document finds it
    // either way, a CNPJ's letters counting.
    exec("INSERT INTO transportadoras (codigo, nome, cgccpf) VALUES (7, 'Transp', '99888777000166'), "
         "(8, 'Marcada', '11.222.333/0001-81'), (9, 'Com letras', '12.ABC.345/01DE-35')");
    const std::pair<const char*, int> transportadoras[] = {
        {"  99888777000166 ", 7}, {"99.888.777/0001-66", 7}, {"11222333000181", 8},
        {"12ABC34501DE35", 9},    {"12AAA34501FA35", -1},    {"12345034501035", -1},
        {"1", -1},                {"", -1}};
    for (const auto& [documento, codigo] : transportadoras)
        EXPECT_EQ(GetPossuiTransportadora(documento), codigo) << documento;
    EXPECT_EQ(GetProdutoCodigoInterno("P2"), 2);
    EXPECT_EQ(GetProdutoCodigoInterno("X"), -1);
    EXPECT_EQ(GetCFOPDePara(5102), -1);
    EXPECT_EQ(GetProdutoFornecedor("FOR-1", 10), -1);
    EXPECT_FALSE(GetNotaFiscalExistente(kChave));
    EXPECT_EQ(GetTipoItem(), "00");
    EXPECT_EQ(GetParticipanteCNPJCPF("-1", "-1"), -1);
    EXPECT_EQ(GetParticipanteCNPJCPF("11222333000181", "-1"), 10);
}

TEST_F(ImportacaoNFeTest, TiesAreStoredOnceAndUpdatedWhenTheProductChanges)
{
    AtualizarProdutoServicoFornecedor(1, "FOR-1", 10, true);
    AtualizarProdutoServicoFornecedor(1, "FOR-1", 10, true);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PRODUTO_SERVICO_FORNECEDOR").toInt(), 1);
    EXPECT_EQ(GetProdutoFornecedor("FOR-1", 10), 1);
    EXPECT_EQ(GetProdutoFornecedor("FOR-1", 11), -1);
    AtualizarProdutoServicoFornecedor(2, "FOR-1", 10, true);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PRODUTO_SERVICO_FORNECEDOR").toInt(), 1);
    EXPECT_EQ(GetProdutoFornecedor("FOR-1", 10), 2);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(ImportacaoNFeTest, TheRelationListProposesTiesThenSameCodesAndGravarChecksEachItem)
{
    exec("UPDATE materia_prima SET uni_medida = 'UN'");
    AtualizarProdutoServicoFornecedor(2, "FOR-1", 10, true);
    auto& lista = *DMPesquisaFiscal().cdsNfeItemImportar;
    PreencherItensImportar(documentoFornecedor(), 10, lista);
    ASSERT_EQ(lista.recordCount(), 2);
    EXPECT_EQ(lista.valueAt(0, "CodigoProduto").toInt(), 2);   // the supplier's tie
    EXPECT_EQ(lista.valueAt(0, "CodigoInternoProduto").toString(), "P2");
    EXPECT_DOUBLE_EQ(lista.valueAt(0, "FatorConversao").toDouble(), 1);   // CX against UN
    EXPECT_EQ(lista.valueAt(1, "CodigoProduto").toInt(), 1);   // the own product of the same code
    EXPECT_TRUE(lista.valueAt(1, "FatorConversao").isNull());

    struct Caso {
        const char* nome;
        std::function<void()> ajustar;
        QString erro;
    } casos[] = {
        {"sem produto", [&] { lista.first(); lista.edit(); lista.setValue("CodigoProduto", QVariant()); lista.post(); },
         "Favor selecionar o produto referente ao item: 1"},
        {"fator zero", [&] { lista.first(); lista.edit(); lista.setValue("FatorConversao", 0.0); lista.post(); },
         "Fator de conversão deverá ser selecionado no item: 1"},
        {"O.C. acima", [&] { lista.first(); lista.edit(); lista.setValue("QCom", 1.0); lista.setValue("FatorConversao", 10.0);
                             lista.setValue("QuantidadeOC", 12.0); lista.post(); },
         "A quantidade relacionada da O.C. ficará maior que a quantidade do item: 1"},
    };
    for (const Caso& c : casos) {
        PreencherItensImportar(documentoFornecedor(), 10, lista);
        c.ajustar();
        dialogs.clear();
        EXPECT_FALSE(GravarRelacionamento(lista, 10)) << c.nome;
        ASSERT_EQ(dialogs.shown().size(), 1u) << c.nome;
        EXPECT_EQ(dialogs.lastText(), c.erro) << c.nome;
    }
    // Factor 12 carries the 12 units of the order: accepted, and the code-matched item is tied.
    PreencherItensImportar(documentoFornecedor(), 10, lista);
    lista.first();
    lista.edit();
    lista.setValue("QCom", 1.0);
    lista.setValue("FatorConversao", 12.0);
    lista.setValue("QuantidadeOC", 12.0);
    lista.post();
    dialogs.clear();
    EXPECT_TRUE(GravarRelacionamento(lista, 10));
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(GetProdutoFornecedor("P1", 10), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PRODUTO_SERVICO_FORNECEDOR").toInt(), 2);
}

// ------------------------------------------------------------------------------ the import run

class ImportacaoRunTest : public ImportacaoNFeTest {
protected:
    void SetUp() override
    {
        ImportacaoNFeTest::SetUp();
        // The buyer's CFOPs of the supplier's ones, as an office that imports keeps them (both
        // registered CFOPs).
        exec("INSERT INTO CFOP (CFO_ID, CFO_DESCRICAO) VALUES (1949, 'Outra entrada')");
        exec("INSERT INTO PARAMETRO_CFOP_CORRESPONDENCIA (PCC_ID, PCC_CFO_DE_ID, PCC_CFO_ATE_ID) VALUES "
             "(1, 5102, 1102), (2, 5949, 1949)");
    }
    TelasImportacao telas(bool relacionar = true)
    {
        TelasImportacao t;
        t.InserirParticipante = [this](const TNFe& n, TTipoEmissaoNF tipo) {
            ++participantesCriados;
            tipoPedido = tipo;
            exec("INSERT INTO clientes_fornecedores_colaboradores (id, tipo_cadastro, tipo_pessoa, nome, cnpj_cpf) "
                 "VALUES (30, 'fornecedor', 'Física', 'Novo', '987.654.321-00')");
            return 30;
        };
        t.Relacionar = [relacionar](zel::db::DataSet& lista, int participante) {
            if (!relacionar)
                return false;
            for (int r = 0; r < lista.recordCount(); ++r) {
                lista.first();
                for (int i = 0; i < r; ++i)
                    lista.next();
                lista.edit();
                lista.setValue("CodigoProduto", 1);
                lista.setValue("Unidade", lista.value("UCom"));
                lista.post();
            }
            return GravarRelacionamento(lista, participante);
        };
        return t;
    }
    int participantesCriados = 0;
    TTipoEmissaoNF tipoPedido = teSaida;
};

TEST_F(ImportacaoRunTest, ImportsEveryDocumentInOneRunAfterTheQuestion)
{
    TNFe b = documentoFornecedor(1235);
    b.infNFe.ID = "NFe35260411222333000181550010000012351000012340";
    dialogs.answer(zel::ui::BtnYes);
    const QStringList numeros = ImportarNFe({documentoFornecedor(), b}, telas());
    EXPECT_EQ(numeros, QStringList({"1234", "1235"}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL WHERE NFE_TPNF = 2 AND NFE_PRT_ID = 10").toInt(), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL_ITEM WHERE NFI_PRD_ID = 1").toInt(), 4);
    EXPECT_EQ(participantesCriados, 0);
    ASSERT_GE(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, "Todos os cadastros foram importados. Deseja importar a Nota Fiscal?");
}

TEST_F(ImportacaoRunTest, ADocumentAlreadyStoredIsRefusedByNumberOrKey)
{
    dialogs.answer(zel::ui::BtnYes);
    ASSERT_EQ(ImportarNFe({documentoFornecedor()}, telas()).size(), 1);
    // Same number of the same supplier (stored punctuated, compared by digits).
    TNFe mesmoNumero = documentoFornecedor();
    mesmoNumero.infNFe.ID.clear();
    // Same key under another number.
    TNFe mesmaChave = documentoFornecedor(999);
    // The message names the note: by its key, or by its number when it has none.
    const QString porNumero = "A NFe já existe na base de dados. Favor verificar.\rNúmero: 000001234, série 1";
    const QString porChave = "A NFe já existe na base de dados. Favor verificar.\rChave de acesso: " + QString(kChave);
    for (const auto& [n, texto] : {std::pair{mesmoNumero, porNumero}, std::pair{mesmaChave, porChave}}) {
        dialogs.clear();
        EXPECT_TRUE(ImportarNFe({n}, telas()).isEmpty());
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.lastText(), texto);
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL").toInt(), 1);
}

// The correspondence is the buyer's booking of a supplier's exit CFOP: the company's own notes read
// back keep the CFOPs they were issued with, on the items and the note, an exit's as an entry's.
TEST_F(ImportacaoRunTest, TheCompanysOwnNoteReadBackKeepsItsCfops)
{
    for (const TdcTipoNFe tipo : {tnSaida, tnEntrada}) {
        SCOPED_TRACE(int(tipo));
        TNFe propria = documentoFornecedor(tipo == tnSaida ? 3001 : 3002);
        propria.infNFe.ID.clear();
        propria.Ide.tpNF = tipo;
        propria.Emit.CNPJCPF = "11111111000191";
        propria.Dest.CNPJCPF = "11222333000181";
        // An entry note carries entry CFOPs (the authority refuses an exit one on it: 519).
        if (tipo == tnEntrada)
            for (int i = 0; i < propria.Det.Count(); ++i)
                propria.Det[i].Prod.CFOP = propria.Det[i].Prod.CFOP.replace(0, 1, QLatin1Char('1'));
        dialogs.clear();
        dialogs.answer(zel::ui::BtnYes);
        ASSERT_EQ(ImportarNFe({propria}, telas()).size(), 1) << dialogs.lastText().toStdString();
        EXPECT_EQ(dialogs.shown().front().text, "Todos os cadastros foram importados. Deseja importar a Nota Fiscal?");
        const QVariantMap p{{"N", QStringLiteral("%1").arg(propria.Ide.nNF, 9, 10, QLatin1Char('0'))}};
        EXPECT_EQ(texto("SELECT CONCAT(NFE_TPNF, ':', NFE_CFOP, ':', GROUP_CONCAT(NFI_CFOP ORDER BY NFI_NITEM SEPARATOR "
                        "'|')) FROM NOTA_FISCAL JOIN NOTA_FISCAL_ITEM ON NFI_NFE_ID = NFE_ID WHERE NFE_NNF = :N "
                        "GROUP BY NFE_ID",
                        p),
                  tipo == tnSaida ? "1:5949:5102|5949" : "0:1949:1102|1949");
    }
}

// A document without a key is not taken for a note stored with an empty key (as a note made from
// an order is): only its number names it.
TEST_F(ImportacaoRunTest, ADocumentWithoutAKeyIsNotTakenForANoteWithAnEmptyKey)
{
    nota(70);
    exec("UPDATE NOTA_FISCAL SET NFE_CHAVE = '' WHERE NFE_ID = 70");
    TNFe semChave = documentoFornecedor(4321);
    semChave.infNFe.ID.clear();
    dialogs.answer(zel::ui::BtnYes);
    EXPECT_EQ(ImportarNFe({semChave}, telas()), QStringList{"4321"}) << dialogs.lastText().toStdString();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL WHERE NFE_NNF = '000004321' AND NFE_CHAVE IS NULL").toInt(), 1);
}

// A file that holds the same note many times, or a number that is not one: refused before any
// question, with nothing imported.
TEST_F(ImportacaoRunTest, AKeyTwiceInTheRunOrANumberThatIsNotOneImportsNothing)
{
    int relacoes = 0;
    TelasImportacao t = telas();
    auto relacionar = t.Relacionar;
    t.Relacionar = [&](zel::db::DataSet& lista, int participante) {
        ++relacoes;
        return relacionar(lista, participante);
    };
    dialogs.answer(zel::ui::BtnYes);
    QList<TNFe> copias;
    for (int i = 0; i < 200; ++i)
        copias << documentoFornecedor();
    EXPECT_TRUE(ImportarNFe(copias, t).isEmpty());
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.lastText(), "A NFe de chave de acesso " + QString(kChave) +
                                      " aparece mais de uma vez no arquivo. Nenhuma nota foi importada.");

    // Without keys, the same number of the same supplier twice.
    dialogs.clear();
    TNFe semChave = documentoFornecedor();
    semChave.infNFe.ID.clear();
    EXPECT_TRUE(ImportarNFe({semChave, semChave}, t).isEmpty());
    EXPECT_EQ(dialogs.lastText(),
              "A NFe de número 000001234, série 1, aparece mais de uma vez no arquivo. Nenhuma nota foi importada.");

    for (int numero : {0, -5}) {
        dialogs.clear();
        TNFe n = documentoFornecedor(numero);
        n.infNFe.ID.clear();
        EXPECT_TRUE(ImportarNFe({n}, t).isEmpty());
        EXPECT_EQ(dialogs.lastText(), "O número da NFe (nNF) deve ser um número de 1 a 999999999. Favor verificar.");
    }
    EXPECT_EQ(relacoes, 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL").toInt(), 0);
}

// Another user imports the same note while this run waits on its questions: found again inside
// the run's unit, refused naming it, and nothing of the run stored.
TEST_F(ImportacaoRunTest, ANoteImportedByAnotherUserMeanwhileIsRefusedInsideTheUnit)
{
    TNFe b = documentoFornecedor(1235);
    b.infNFe.ID = "NFe35260411222333000181550010000012351000012340";
    TelasImportacao t = telas();
    auto relacionar = t.Relacionar;
    int vez = 0;
    t.Relacionar = [&](zel::db::DataSet& lista, int participante) {
        if (++vez == 2) {
            // The other user's import of the first note, committed on its own session.
            zel::db::Connection outra(QStringLiteral("outro_importador"));
            outra.setParams(zel::db::Connection::shared().params());
            outra.open();
            zel::db::Query::execute("INSERT INTO NOTA_FISCAL (NFE_ID, NFE_MOD, NFE_SERIE, NFE_NNF, NFE_TPNF, NFE_PRT_ID, "
                                    "NFE_CHAVE, NFE_STATUS) VALUES (900, '55', '1', '000001234', 2, 10, :C, 'A')",
                                    {{"C", QString(kChave)}}, outra);
            outra.close();
        }
        return relacionar(lista, participante);
    };
    dialogs.answer(zel::ui::BtnYes);
    EXPECT_TRUE(ImportarNFe({documentoFornecedor(), b}, t).isEmpty());
    EXPECT_EQ(dialogs.lastText(), "A NFe já existe na base de dados. Favor verificar.\rChave de acesso: " + QString(kChave));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL").toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL_ITEM").toInt(), 0);
}

TEST_F(ImportacaoRunTest, AFailureRollsEveryDocumentBackAndSaysWhy)
{
    TNFe b = documentoFornecedor(1235);
    b.infNFe.ID.clear();
    b.Det[1].Prod.EXTIPI = "X1";   // not a number: the second document fails
    dialogs.answer(zel::ui::BtnYes);
    EXPECT_TRUE(ImportarNFe({documentoFornecedor(), b}, telas()).isEmpty());
    EXPECT_TRUE(dialogs.lastText().startsWith("Não foi possível inserir a Nota Fiscal. Motivo: "))
        << dialogs.lastText().toStdString();
    for (const char* t : {"NOTA_FISCAL", "NOTA_FISCAL_ITEM", "NOTA_FISCAL_LACRE"})
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))).toInt(), 0) << t;
}

// Each relation list of a run proposes the ties stored before it: the first one's read with the
// run's first look, the next one's after the ties the first "Gravar" stored. The last document's
// ties go with the notes, and are kept as "Gravar" left them when the run is declined or fails.
TEST_F(ImportacaoRunTest, EachRelationListProposesTheTiesBeforeItAndGravarsTiesAreKept)
{
    const struct {
        const char* nome;
        int resposta;
        bool falha;   // the second document cannot be stored
        int notas;
    } casos[] = {{"importada", zel::ui::BtnYes, false, 2},
                 {"recusada na pergunta", zel::ui::BtnNo, false, 0},
                 {"falha ao gravar", zel::ui::BtnYes, true, 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const char* t : {"NOTA_FISCAL_ITEM", "NOTA_FISCAL", "PRODUTO_SERVICO_FORNECEDOR"})
            exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        AtualizarProdutoServicoFornecedor(2, "P1", 10, true);   // its own code names product 1
        TNFe b = documentoFornecedor(1235);
        b.infNFe.ID = "NFe35260411222333000181550010000012351000012340";
        if (c.falha)
            b.Det[1].Prod.EXTIPI = "X1";
        QList<QList<int>> propostos;
        TelasImportacao t = telas();
        t.Relacionar = [&](zel::db::DataSet& lista, int participante) {
            QList<int> produtos;
            for (int r = 0; r < lista.recordCount(); ++r)
                produtos << lista.valueAt(r, "CodigoProduto").toInt();
            propostos << produtos;
            // The first document ties FOR-1 to product 2, the second one P1 to product 1.
            const int item = propostos.size() == 1 ? 1 : 2;
            if (!lista.locate("Item", item))
                return false;
            lista.edit();
            lista.setValue("CodigoProduto", item == 1 ? 2 : 1);
            lista.setValue("Unidade", lista.value("UCom"));
            lista.post();
            return GravarRelacionamento(lista, participante);
        };
        dialogs.clear();
        dialogs.answer(c.resposta);
        EXPECT_EQ(ImportarNFe({documentoFornecedor(), b}, t).size(), c.notas);
        EXPECT_EQ(propostos, (QList<QList<int>>{{0, 2}, {2, 2}}));
        EXPECT_EQ(scalar("SELECT GROUP_CONCAT(PSF_CODIGO_INTERNO_FORNECEDOR, '>', PSF_PTR_ID ORDER BY "
                         "PSF_CODIGO_INTERNO_FORNECEDOR) FROM PRODUTO_SERVICO_FORNECEDOR WHERE PSF_PRT_ID = 10")
                      .toString()
                      .toStdString(),
                  "FOR-1>2,P1>1");
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL").toInt(), c.notas);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL_ITEM").toInt(), 2 * c.notas);
        if (c.falha)
            EXPECT_TRUE(dialogs.lastText().startsWith("Não foi possível inserir a Nota Fiscal. Motivo: "))
                << dialogs.lastText().toStdString();
    }
}

// A text longer than its column is refused before the statement goes, naming the note's field (and
// its item) and the limit, and nothing of the run is stored; one at the limit, in characters (a
// character outside the basic plane counts once), is stored whole.
TEST_F(ImportacaoRunTest, ATextLongerThanItsColumnIsRefusedNamingTheFieldAndItsLimit)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units, one character
    const struct {
        const char* nome;
        std::function<void(TNFe&)> ajuste;
        QString erro; // empty: stored
    } casos[] = {
        {"infAdProd de 501", [](TNFe& n) { n.Det[1].infAdProd = QString(501, u'a'); },
         "O campo infAdProd do item 2 tem 501 caracteres, acima do limite de 500 caracteres."},
        {"infCpl de 5001", [](TNFe& n) { n.InfAdic.infCpl = QString(5001, u'b'); },
         "O campo infCpl tem 5001 caracteres, acima do limite de 5000 caracteres."},
        {"xPed de 16", [](TNFe& n) { n.Det[0].Prod.xPed = QString(16, u'7'); },
         "O campo xPed do item 1 tem 16 caracteres, acima do limite de 15 caracteres."},
        {"infAdProd de 500 caracteres, um deles fora do plano básico",
         [&emoji](TNFe& n) { n.Det[1].infAdProd = QString(499, u'a') + emoji; }, QString()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        exec("DELETE FROM NOTA_FISCAL_ITEM");
        exec("DELETE FROM NOTA_FISCAL");
        TNFe b = documentoFornecedor(1235);
        b.infNFe.ID = "NFe35260411222333000181550010000012351000012340";
        c.ajuste(b);
        dialogs.clear();
        dialogs.answer(zel::ui::BtnYes);
        const QStringList numeros = ImportarNFe({documentoFornecedor(), b}, telas());
        if (!c.erro.isEmpty()) {
            EXPECT_TRUE(numeros.isEmpty());
            EXPECT_EQ(dialogs.lastText().toStdString(),
                      ("Não foi possível inserir a Nota Fiscal. Motivo: " + c.erro).toStdString());
            for (const char* t : {"NOTA_FISCAL", "NOTA_FISCAL_ITEM"})
                EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))).toInt(), 0) << t;
            continue;
        }
        EXPECT_EQ(numeros, QStringList({"1234", "1235"}));
        EXPECT_EQ(scalar("SELECT NFI_INFADPROD FROM NOTA_FISCAL_ITEM I JOIN NOTA_FISCAL N ON N.NFE_ID = I.NFI_NFE_ID "
                         "WHERE N.NFE_NNF LIKE '%1235' AND I.NFI_NITEM = 2")
                      .toString(),
                  QString(499, u'a') + emoji);
    }
}

// The sizes the inserts hold texts to are the schema's own, for every text column they write.
TEST_F(ImportacaoNFeTest, TheTextSizesHeldBeforeTheDatabaseAreTheSchemas)
{
    for (const bool itens : {false, true}) {
        const QHash<QString, int> tamanhos = TamanhosTextosNotaFiscal(itens);
        const QStringList& colunas = itens ? TDMManutencaoFiscal::ColunasNotaFiscalItemInserir()
                                           : TDMManutencaoFiscal::ColunasNotaFiscalInserir();
        zel::db::Query q;
        q.prepare(QStringLiteral("SELECT UPPER(COLUMN_NAME), CHARACTER_MAXIMUM_LENGTH FROM INFORMATION_SCHEMA.COLUMNS "
                                 "WHERE TABLE_SCHEMA = DATABASE() AND LOWER(TABLE_NAME) = :T "
                                 "AND CHARACTER_MAXIMUM_LENGTH IS NOT NULL"));
        q.bind(QStringLiteral("T"), itens ? QStringLiteral("nota_fiscal_item") : QStringLiteral("nota_fiscal"));
        q.exec();
        int escritas = 0;
        while (q.next()) {
            const QString coluna = q.value(0).toString();
            if (!colunas.contains(coluna, Qt::CaseInsensitive))
                continue;
            ++escritas;
            EXPECT_EQ(tamanhos.value(coluna, -1), q.value(1).toInt()) << coluna.toStdString();
        }
        EXPECT_EQ(escritas, tamanhos.size());
        EXPECT_GT(escritas, 20);
    }
    // The import declaration's and its additions' rows.
    const QHash<QString, int> di = TamanhosTextosDI();
    for (auto it = di.cbegin(); it != di.cend(); ++it)
        EXPECT_EQ(scalar("SELECT CHARACTER_MAXIMUM_LENGTH FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                         "AND LOWER(TABLE_NAME) = :T AND UPPER(COLUMN_NAME) = :C",
                         {{"T", it.key().startsWith("NFD_") ? "nota_fiscal_di" : "nota_fiscal_adicao"}, {"C", it.key()}})
                      .toInt(),
                  it.value())
            << it.key().toStdString();
}

// An item's import declaration: a DI's number (12) and a DUImp's (15) are stored whole; a longer
// text is refused naming the field and the item, and nothing of the run is stored.
TEST_F(ImportacaoRunTest, AnImportDeclarationsTextsAreStoredWholeOrRefusedByName)
{
    const struct {
        const char* nome;
        QString nDI, cFabricante;
        QString erro; // empty: stored
    } casos[] = {
        {"DI de 12", "260123456789", "FAB-1", {}},
        {"DUImp de 15", "26BR00000123456", QString(60, u'F'), {}},
        {"nDI de 16", "26BR000001234567", "FAB-1",
         "O campo nDI do item 2 tem 16 caracteres, acima do limite de 15 caracteres."},
        {"cFabricante de 61", "260123456789", QString(61, u'F'),
         "O campo cFabricante do item 2 tem 61 caracteres, acima do limite de 60 caracteres."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        exec("DELETE FROM NOTA_FISCAL_ADICAO");
        exec("DELETE FROM NOTA_FISCAL_DI");
        exec("DELETE FROM NOTA_FISCAL_ITEM");
        exec("DELETE FROM NOTA_FISCAL");
        TNFe n = documentoFornecedor(1236);
        n.infNFe.ID = "NFe35260411222333000181550010000012361000012340";
        auto& di = n.Det[1].Prod.DI.Add();
        di.nDi = c.nDI;
        di.dDi = QDateTime(QDate(2026, 3, 1), QTime());
        di.xLocDesemb = "Santos";
        di.UFDesemb = "SP";
        auto& adi = di.adi.Add();
        adi.nAdicao = 1;
        adi.cFabricante = c.cFabricante;
        dialogs.clear();
        dialogs.answer(zel::ui::BtnYes);
        const QStringList numeros = ImportarNFe({n}, telas());
        if (!c.erro.isEmpty()) {
            EXPECT_TRUE(numeros.isEmpty());
            EXPECT_EQ(dialogs.lastText().toStdString(),
                      ("Não foi possível inserir a Nota Fiscal. Motivo: " + c.erro).toStdString());
            for (const char* t : {"NOTA_FISCAL", "NOTA_FISCAL_ITEM", "NOTA_FISCAL_DI", "NOTA_FISCAL_ADICAO"})
                EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))).toInt(), 0) << t;
            continue;
        }
        EXPECT_EQ(numeros, QStringList({"1236"})) << dialogs.lastText().toStdString();
        EXPECT_EQ(texto("SELECT CONCAT_WS('|', D.NFD_NDI, A.NFA_CFABRICANTE) FROM NOTA_FISCAL_DI D "
                        "JOIN NOTA_FISCAL_ADICAO A ON A.NFA_NFD_ID = D.NFD_ID")
                      .toStdString(),
                  (c.nDI + "|" + c.cFabricante).toStdString());
    }
}

TEST_F(ImportacaoRunTest, AnUnknownSupplierIsCreatedAndANoAnswerOrCancelledRelationImportsNothing)
{
    TNFe n = documentoFornecedor();
    n.Emit.CNPJCPF = "98765432100";
    dialogs.answer(zel::ui::BtnNo);
    EXPECT_TRUE(ImportarNFe({n}, telas()).isEmpty());
    EXPECT_EQ(participantesCriados, 1);
    EXPECT_EQ(tipoPedido, teEntradaProdutos);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL").toInt(), 0);

    dialogs.clear();
    EXPECT_TRUE(ImportarNFe({n}, telas(false)).isEmpty());
    EXPECT_EQ(participantesCriados, 1);   // found by its CPF this time
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL").toInt(), 0);

    // Two documents of a supplier unknown when the run starts: registered once, for the first.
    exec("DELETE FROM clientes_fornecedores_colaboradores WHERE id = 30");
    participantesCriados = 0;
    TNFe a = documentoFornecedor(11), b = documentoFornecedor(12);
    for (TNFe* d : {&a, &b}) {
        d->Emit.CNPJCPF = "98765432100";
        d->infNFe.ID.clear();
    }
    dialogs.clear();
    dialogs.answer(zel::ui::BtnYes);
    EXPECT_EQ(ImportarNFe({a, b}, telas()), QStringList({"11", "12"}));
    EXPECT_EQ(participantesCriados, 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL WHERE NFE_PRT_ID = 30").toInt(), 2);
}

// Another user is importing the run's second note and has not finished: the run is refused with
// the plain message, nothing of either note stored (the first one went in before the wait). The
// waits are cut short here; the clerk's (a few seconds a try, not the server's 50) are the unit's
// own test.
TEST_F(ImportacaoRunTest, ANoteAnotherUserHoldsRefusesTheRunSoonWithNothingStored)
{
    zeltest::EsperaCurtaPorLinhaPresa esperaCurta;
    TNFe b = documentoFornecedor(1235);
    b.infNFe.ID = "NFe35260411222333000181550010000012351000012340";
    zel::db::Connection outra(QStringLiteral("importador_parado"));
    outra.setParams(zel::db::Connection::shared().params());
    outra.open();
    outra.beginTransaction();
    zel::db::Query::execute("INSERT INTO NOTA_FISCAL (NFE_ID, NFE_MOD, NFE_SERIE, NFE_NNF, NFE_TPNF, NFE_PRT_ID, "
                            "NFE_STATUS) VALUES (900, '55', '1', '000001235', 2, 10, 'A')",
                            {}, outra);
    dialogs.answer(zel::ui::BtnYes);
    QElapsedTimer relogio;
    relogio.start();
    const QStringList importadas = ImportarNFe({documentoFornecedor(), b}, telas());
    const qint64 decorrido = relogio.elapsed();
    outra.rollback();
    outra.close();
    EXPECT_TRUE(importadas.isEmpty());
    RecordProperty("ms_ate_a_mensagem", int(decorrido)); // reported, not asserted: the unit's tries are
    EXPECT_EQ(dialogs.lastText(), "Não foi possível inserir a Nota Fiscal. Motivo: Os dados estão sendo alterados por "
                                  "outro usuário e a gravação não pôde ser concluída; nada foi gravado. Tente novamente "
                                  "em instantes.");
    for (const char* t : {"NOTA_FISCAL", "NOTA_FISCAL_ITEM", "NOTA_FISCAL_LACRE"})
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))).toInt(), 0) << t;
}

// The supplier's CFOPs that have no buyer's CFOP are named before anything is stored (not even the
// new supplier): the clerk registers them there, goes on with the supplier's CFOP, or stops. A
// stored correspondence that does not take the exit CFOP to a registered entry CFOP of its origin
// is named with why, never applied, and corrected there.
TEST_F(ImportacaoRunTest, ASuppliersCfopWithoutCorrespondenceIsNamedBeforeAnythingIsStored)
{
    using zel::ui::BtnCancel;
    using zel::ui::BtnNo;
    using zel::ui::BtnYes;
    exec("DELETE FROM PARAMETRO_CFOP_CORRESPONDENCIA WHERE PCC_CFO_DE_ID = 5949");
    const struct {
        const char* nome;
        QList<int> respostas;   // the CFOP question, the second one when asked, then the import's
        bool registra;          // the registration screen saves 5949 -> 1949
        const char* cfops;      // the items' CFOPs stored; null: nothing stored
        int cabecalho = 0;      // the header's CFOP stored (the last item's)
        int guardada = 0;       // a correspondence of 5949 stored before, that may not be applied
        const char* motivo = "";
    } casos[] = {
        {"cancelar", {BtnCancel}, false, nullptr},
        {"cadastrar e fechar sem salvar, depois desistir", {BtnYes, BtnNo}, false, nullptr},
        {"seguir com o CFOP do fornecedor", {BtnNo, BtnYes}, false, "1102|5949", 5949},
        {"cadastrar", {BtnYes, BtnYes}, true, "1102|1949", 1949},
        {"guardada para um CFOP inexistente, seguir", {BtnNo, BtnYes}, false, "1102|5949", 5949, 9999,
         "o CFOP Para 9999 não é de entrada: na entrada o CFOP começa com 1, 2 ou 3"},
        {"guardada para um CFOP de saída, corrigida", {BtnYes, BtnYes}, true, "1102|1949", 1949, 5102,
         "o CFOP Para 5102 não é de entrada: na entrada o CFOP começa com 1, 2 ou 3"},
        {"guardada para um CFOP de entrada não cadastrado, seguir", {BtnNo, BtnYes}, false, "1102|5949", 5949, 1910,
         "o CFOP Para 1910 não está cadastrado"},
    };
    int numero = 2000;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe n = documentoFornecedor(++numero);
        n.infNFe.ID.clear();
        n.Emit.CNPJCPF = "98765432100";   // a new supplier: made only once the CFOPs are settled
        exec("DELETE FROM clientes_fornecedores_colaboradores WHERE id = 30");
        participantesCriados = 0;
        exec("DELETE FROM PARAMETRO_CFOP_CORRESPONDENCIA WHERE PCC_CFO_DE_ID = 5949");
        if (c.guardada)
            exec("INSERT INTO PARAMETRO_CFOP_CORRESPONDENCIA (PCC_ID, PCC_CFO_DE_ID, PCC_CFO_ATE_ID) VALUES "
                 "(3, 5949, :P)",
                 {{"P", c.guardada}});
        QList<int> abertos;
        TelasImportacao t = telas();
        t.CadastrarCorrespondenciaCFOP = [&](int cfop) {
            abertos << cfop;
            if (c.registra)
                exec("INSERT INTO PARAMETRO_CFOP_CORRESPONDENCIA (PCC_ID, PCC_CFO_DE_ID, PCC_CFO_ATE_ID) VALUES "
                     "(3, 5949, 1949) ON DUPLICATE KEY UPDATE PCC_CFO_ATE_ID = 1949");
        };
        QList<int> gravadas;
        t.NotasGravadas = [&](const QList<int>& notas) { gravadas = notas; };
        dialogs.clear();
        for (int r : c.respostas)
            dialogs.answer(r);
        const QStringList importadas = ImportarNFe({n}, t);

        ASSERT_FALSE(dialogs.shown().empty());
        const auto& pergunta = dialogs.shown().front();
        EXPECT_EQ(pergunta.buttons, BtnYes | BtnNo | BtnCancel);
        const QString nomeado =
            c.guardada ? QStringLiteral("CFOP 5949 (a correspondência cadastrada, para %1, não vale: %2)")
                             .arg(c.guardada)
                             .arg(QString::fromUtf8(c.motivo))
                       : QStringLiteral("CFOP 5949");
        EXPECT_TRUE(pergunta.text.contains(nomeado + QStringLiteral(": NF-e %1, item 2").arg(numero, 9, 10, QLatin1Char('0'))))
            << pergunta.text.toStdString();
        EXPECT_FALSE(pergunta.text.contains("CFOP 5102")) << "5102 has its correspondence";
        EXPECT_EQ(abertos, c.respostas.front() == BtnYes ? QList<int>{5949} : QList<int>{});
        const QString chave = QStringLiteral("%1").arg(numero, 9, 10, QLatin1Char('0'));
        if (!c.cfops) {
            EXPECT_TRUE(importadas.isEmpty());
            EXPECT_EQ(participantesCriados, 0);
            EXPECT_TRUE(gravadas.isEmpty());
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL WHERE NFE_NNF = :N", {{"N", chave}}).toInt(), 0);
            // "Cancelar", or a "Não" after the second question, is answered, not met with silence
            EXPECT_EQ(dialogs.lastText(), "Nenhuma nota foi importada.");
            continue;
        }
        ASSERT_EQ(importadas, QStringList{QString::number(numero)}) << dialogs.lastText().toStdString();
        const int id = scalar("SELECT NFE_ID FROM NOTA_FISCAL WHERE NFE_NNF = :N", {{"N", chave}}).toInt();
        EXPECT_EQ(gravadas, QList<int>{id});
        EXPECT_EQ(scalar("SELECT GROUP_CONCAT(NFI_CFOP ORDER BY NFI_NITEM SEPARATOR '|') FROM NOTA_FISCAL_ITEM "
                         "WHERE NFI_NFE_ID = :I",
                         {{"I", id}})
                      .toString(),
                  c.cfops);
        EXPECT_EQ(scalar("SELECT NFE_CFOP FROM NOTA_FISCAL WHERE NFE_ID = :I", {{"I", id}}).toInt(), c.cabecalho);
    }
}
