// A supplier's note booked with its own amounts: genuine notes of the published layout, signed by
// the supplier and wrapped in the authority's protocol, imported through the console's
// "Importação". Each row writes its items and its totals as the layout's total rule gives them
// (vNF = vProd of the items of indTot 1 - vDesc - vICMSDeson of the items of indDeduzDeson 1 +
// vST + vFCPST + vFrete + vSeg + vOutro + vII + vIPI + vIPIDevol + vServ), the figures worked out
// here by hand; the stored totals, the notes list, the editor (whose total the titles take) and
// the EFD's C100, C170 and C190 then show those figures, a written total a cent off its items and
// the vNF of an import (where the rule does not apply) included. A note whose totals the rule does
// not give is refused, naming both figures, with nothing stored.
#include "importacao_fixture.h"

#include "support/editor_nota.h"
#include "support/notas_genuinas.h"

#include "fiscal/dm_manutencao_fiscal.h"
#include "fiscal/dm_pesquisa_fiscal.h"
#include "fiscal/exclusao_nf.h"
#include "fiscal_toolkit/xml/chave_acesso.h"

#include "fiscal/forms/frm_cadastro_nf_nf.h"
#include "fiscal/forms/frm_manutencao_nota_fiscal.h"
#include "fiscal/forms/frm_manutencao_nota_fiscal_di.h"
#include "fiscal/forms/frm_manutencao_nota_fiscal_item.h"
#include "fiscal/valores_nota.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <cmath>
#include <vector>

namespace importacao_totais {

// The totals the supplier writes, by hand from the layout's rule.
struct Escritos {
    double vProd = 0, vDesc = 0, vICMSDeson = 0, vST = 0, vFCP = 0, vFCPST = 0, vFrete = 0, vSeg = 0, vOutro = 0,
           vII = 0, vIPI = 0, vIPIDevol = 0, vServ = 0, vNF = 0;
    double qBCMono = 0, vICMSMono = 0, qBCMonoReten = 0, vICMSMonoReten = 0;
    double vISS = 0; // ISSQNtot's, when the note has services
};

struct Caso {
    const char* nome;
    std::function<void(TNFe&)> itens;               // the items as the supplier writes them
    Escritos t;
    std::function<QByteArray(QByteArray)> xml = {}; // groups the program's writer never writes
    const char* recusa = nullptr;                   // the refusal's text; null: imported
    bool doisItens = false;                         // a second item like the first
    double operacao = -1;                           // C190's operation values, when not vNF - vII - vServ
    double naoTributada = 0;                        // C190's VL_RED_BC: the base a reduction left untaxed
    // What the first item, its first import declaration, the note and its first reference store,
    // as text (a column of any of them; "-" for null).
    std::vector<std::pair<const char*, const char*>> colunas = {};
};

class ImportacaoTotaisTest : public ImportacaoFornecedorTest {
protected:
    // The fixture note (one item of 100.00, ICMS 00 at 18 %) as the supplier writes it under layout
    // 4.00, with the row's items and totals, not signed.
    QByteArray nota(int numero, const Caso& c)
    {
        exec("DELETE FROM NOTA_FISCAL_ITEM WHERE NFI_ID = 2");
        if (c.doisItens)
            itemBens(2, 1, 2);
        QByteArray xml = xmlDoFornecedor(numero, [&c](TNFe& d) {
            d.infNFe.SetVersao(4.00);
            c.itens(d);
            TICMSTot& t = d.Total.ICMSTot;
            t.vBC = t.vICMS = t.vPIS = t.vCOFINS = t.vBCST = 0;
            for (int i = 0; i < d.Det.Count(); ++i) {
                const TImposto& m = d.Det[i].Imposto;
                t.vBC += m.ICMS.vBC;
                t.vICMS += m.ICMS.vICMS;
                t.vBCST += m.ICMS.vBCST;
                if (m.ISSQN.cListServ.isEmpty()) {
                    t.vPIS += m.PIS.vPIS;
                    t.vCOFINS += m.COFINS.vCOFINS;
                }
            }
            const Escritos& e = c.t;
            t.vProd = e.vProd;
            t.vDesc = e.vDesc;
            t.vICMSDeson = e.vICMSDeson;
            t.vST = e.vST;
            t.vFCP = e.vFCP;
            t.vFCPST = e.vFCPST;
            t.vFrete = e.vFrete;
            t.vSeg = e.vSeg;
            t.vOutro = e.vOutro;
            t.vII = e.vII;
            t.vIPI = e.vIPI;
            t.vIPIDevol = e.vIPIDevol;
            t.vNF = e.vNF;
            d.Total.ISSQNtot.vServ = e.vServ;
            if (e.vISS > 0)
                d.Total.ISSQNtot.vISS = e.vISS;
            d.pag.Clear();
            TpagCollectionItem& p = d.pag.Add();
            p.tPag = fpDinheiro;
            p.vPag = e.vNF;
        });
        xml = xml.mid(xml.indexOf("<NFe"));
        return c.xml ? c.xml(xml) : xml;
    }

    // A note signed by the supplier, wrapped in the authority's protocol and imported through the
    // console's "Importação" (its questions answered yes): the import's last message, and whether
    // anything (a note or an item) was stored.
    struct Importada {
        zeltest::NotaAutorizada nota;
        QString mensagem;
        bool guardou = false;
    };
    Importada importar(const QByteArray& nfe)
    {
        Importada r{zeltest::AutorizadaPeloFornecedor(nfe)};
        arquivoEscolhido = dir->file(r.nota.chave + "-nfe.xml");
        gravar(arquivoEscolhido, r.nota.xml);
        dialogs.clear();
        dialogs.answer(zel::ui::BtnYes);
        const auto linhas = [] {
            return scalar("SELECT (SELECT COUNT(*) FROM NOTA_FISCAL) + (SELECT COUNT(*) FROM NOTA_FISCAL_ITEM)").toInt();
        };
        const int antes = linhas();
        form->btnImportacao->click();
        r.mensagem = dialogs.lastText();
        r.guardou = linhas() != antes;
        return r;
    }
    // The row's note imported as above: its NFE_ID (0 when refused).
    int importar(int numero, const Caso& c)
    {
        importar(nota(numero, c));
        return scalar("SELECT NFE_ID FROM NOTA_FISCAL WHERE NFE_NNF = :N",
                      {{"N", QStringLiteral("%1").arg(numero, 9, 10, QLatin1Char('0'))}})
            .toInt();
    }

    // The clerk's road to a note: the "Nota Fiscal" list, "Editar" on the note, and in the note
    // editor (shown) what `naNota` does. The screens' seams are put back afterwards.
    void abrirNota(int id, const std::function<void(TfrmManutencaoNotaFiscal&)>& naNota)
    {
        const auto exibirNota = TFrm_CadastroNF_NF::ExibirEditor();
        TFrm_CadastroNF_NF::ExibirEditor() = [&](QDialog& d) {
            auto& e = dynamic_cast<TfrmManutencaoNotaFiscal&>(d);
            e.FormShow();
            e.show();
            QApplication::setActiveWindow(&e);
            naNota(e);
            e.hide();
        };
        {
            TFrm_CadastroNF_NF lista;
            EXPECT_TRUE(TFrm_CadastroNF_NF::Lista()->locate("NFE_ID", id));
            lista.Editar();
        }
        TFrm_CadastroNF_NF::ExibirEditor() = exibirNota;
    }
    static bool editarItem(TfrmManutencaoNotaFiscal& e, int nItem,
                           const std::function<void(TfrmManutencaoNotaFiscalItem&)>& noItem)
    {
        return zeltest::editor_nota::EditarItem(e, nItem, noItem);
    }
    static void digitar(QWidget& janela, QWidget* caixa, const QString& texto)
    {
        zeltest::editor_nota::Digitar(janela, caixa, texto);
    }
    // A row as stored, by column.
    static QVariantMap linha(const char* tabela, const char* chave, int id)
    {
        return zel::db::Query::rowPrepared(
            QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(QLatin1String(tabela), QLatin1String(chave)), {id},
            zel::db::Connection::shared());
    }
    // The columns of a row that differ from another reading of it.
    static QStringList mudadas(const QVariantMap& antes, const QVariantMap& depois)
    {
        QStringList r;
        for (auto it = antes.cbegin(); it != antes.cend(); ++it)
            if (depois.value(it.key()) != it.value())
                r << it.key();
        return r;
    }
};

// The second item, like the first (the rows with two items have it in the note).
TDetCollectionItem& segundoItem(TNFe& d)
{
    return d.Det[d.Det.Count() - 1];
}

// A second item of a service of 50.00 with its ISS of 2.50, and the note's ISSQNtot.
void servico(TNFe& d)
{
    TDetCollectionItem& s = segundoItem(d);
    s.Prod.vProd = 50;
    s.Prod.qCom = s.Prod.qTrib = 1;
    s.Prod.vUnCom = s.Prod.vUnTrib = 50;
    s.Imposto.ICMS = TICMS();
    TISSQN& iss = s.Imposto.ISSQN;
    iss.vBC = 50;
    iss.vAliq = 5;
    iss.vISSQN = 2.50;
    iss.cMunFG = 3550308;
    iss.cListServ = QStringLiteral("14.01");
    iss.indISS = iiExigivel;
    iss.indIncentivo = iiNao;
    d.Emit.IM = QStringLiteral("1234");
    TISSQNtot& t = d.Total.ISSQNtot;
    t.vBC = 50;
    t.vISS = 2.50;
    t.vPIS = s.Imposto.PIS.vPIS;
    t.vCOFINS = s.Imposto.COFINS.vCOFINS;
    t.dCompet = d.Ide.dEmi;
    t.cRegTrib = RTISSMEEPP;
}

// The first item exempted by ICMS 40 of 18.00, deducted from the total or not.
void isento(TNFe& d, const char* deduz)
{
    TICMS& m = d.Det[0].Imposto.ICMS;
    d.Det[0].Prod.vProd = 200;
    d.Det[0].Prod.qCom = d.Det[0].Prod.qTrib = 20;
    m.CST = cst40;
    m.vBC = m.vICMS = m.pICMS = 0;
    m.vICMSDeson = 18;
    m.motDesICMS = mdiOutros;
    m.indDeduzDeson = QString::fromLatin1(deduz);
}

// A CT-e of the supplier (model 57), its check digit worked out.
QString chaveCTe()
{
    const QString sem = QStringLiteral("3524034455566600018157001000000007100000007");
    int dv = 0;
    vorq::CalcularDigitoChave(dv, sem);
    return sem + QString::number(dv);
}

// The first item's import declaration, its goods brought by via.
void declaracao(TNFe& d, TdcTipoViaTransp via)
{
    TDICollectionItem& di = d.Det[0].Prod.DI.Add();
    di.nDi = QStringLiteral("2412345678");
    di.dDi = di.dDesemb = d.Ide.dEmi;
    di.xLocDesemb = QStringLiteral("Aeroporto de Guarulhos");
    di.UFDesemb = QStringLiteral("SP");
    di.tpViaTransp = via;
    di.tpIntermedio = tiContaPropria;
    di.cExportador = QStringLiteral("EXP1");
    TAdiCollectionItem& a = di.adi.Add();
    a.nAdicao = 1;
    a.nSeqAdi = 1;
    a.cFabricante = QStringLiteral("FAB1");
}

std::vector<Caso> Casos()
{
    using zeltest::genuinas::TrocarSituacao;
    return {
        {"ICMS desonerado que não deduz (indDeduzDeson 0)", [](TNFe& d) { isento(d, "0"); },
         {.vProd = 200, .vICMSDeson = 18, .vNF = 200}},
        {"ICMS desonerado que deduz (indDeduzDeson 1)", [](TNFe& d) { isento(d, "1"); },
         {.vProd = 200, .vICMSDeson = 18, .vNF = 182}},
        {"FCP e FCP retido por substituição",
         [](TNFe& d) {
             TProd& p = d.Det[0].Prod;
             p.vProd = 200;
             p.qCom = p.qTrib = 20;
             TICMS& m = d.Det[0].Imposto.ICMS;
             m.CST = cst10;
             m.vBC = 200;
             m.vICMS = 36;
             m.vBCFCP = 200;
             m.pFCP = 1;
             m.vFCP = 2;
             m.modBCST = dbisMargemValorAgregado;
             m.pMVAST = 10;
             m.vBCST = 220;
             m.pICMSST = 18;
             m.vICMSST = 3.60;
             m.vBCFCPST = 220;
             m.pFCPST = 1;
             m.vFCPST = 2.20;
         },
         {.vProd = 200, .vST = 3.60, .vFCP = 2, .vFCPST = 2.20, .vNF = 205.80}},
        {"ICMS com a base reduzida em 40 % (CST 20)",
         [](TNFe& d) {
             TProd& p = d.Det[0].Prod;
             p.vProd = 1000;
             p.qCom = p.qTrib = 100;
             TICMS& m = d.Det[0].Imposto.ICMS;
             m.CST = cst20;
             m.pRedBC = 40;
             m.vBC = 600; // 1,000.00 less 40 %: 400.00 left untaxed
             m.pICMS = 18;
             m.vICMS = 108;
         },
         {.vProd = 1000, .vNF = 1000}, {}, nullptr, false, -1, 400},
        // The codes of the later tables as written: the ST's base at the operation's value (6), an
        // exemption at the authority's request (90) and of the 2016 Olympic Games (16).
        {"ICMS ST pelo valor da operação (modBCST 6)",
         [](TNFe& d) {
             TICMS& m = d.Det[0].Imposto.ICMS;
             m.CST = cst10;
             m.modBCST = dbisMargemValorAgregado;
             m.vBCST = 100;
             m.pICMSST = 20;
             m.vICMSST = 2;
         },
         {.vProd = 100, .vST = 2, .vNF = 102},
         [](QByteArray x) { return x.replace("<modBCST>4</modBCST>", "<modBCST>6</modBCST>"); }, nullptr, false, -1, 0,
         {{"NFI_ICMS_CST", "10"}, {"NFI_ICMS_MODBCST", "6"}, {"NFI_ICMS_VICMSST", "2.0000"}}},
        {"ICMS desonerado a pedido do fisco (motDesICMS 90)", [](TNFe& d) { isento(d, "0"); },
         {.vProd = 200, .vICMSDeson = 18, .vNF = 200},
         [](QByteArray x) { return x.replace("<motDesICMS>9</motDesICMS>", "<motDesICMS>90</motDesICMS>"); }, nullptr,
         false, -1, 0, {{"NFI_ICMS_CST", "40"}, {"NFI_ICMS_MOTDESICMS", "90"}}},
        {"ICMS desonerado das Olimpíadas Rio 2016 (motDesICMS 16)", [](TNFe& d) { isento(d, "0"); },
         {.vProd = 200, .vICMSDeson = 18, .vNF = 200},
         [](QByteArray x) { return x.replace("<motDesICMS>9</motDesICMS>", "<motDesICMS>16</motDesICMS>"); }, nullptr,
         false, -1, 0, {{"NFI_ICMS_MOTDESICMS", "16"}}},
        {"item que não compõe o total (indTot 0)",
         [](TNFe& d) { segundoItem(d).Prod.IndTot = itNaoSomaTotalNFe; }, {.vProd = 100, .vNF = 100}, {}, nullptr,
         true},
        {"IPI devolvido",
         [](TNFe& d) {
             d.Det[0].Prod.vProd = 200;
             d.Det[0].Prod.qCom = d.Det[0].Prod.qTrib = 20;
             d.Det[0].pDevol = 100;
             d.Det[0].vIPIDevol = 5;
         },
         {.vProd = 200, .vIPIDevol = 5, .vNF = 205}},
        {"IPI e imposto de importação",
         [](TNFe& d) {
             TImposto& m = d.Det[0].Imposto;
             m.IPI.CST = ipi50;
             m.IPI.cEnq = QStringLiteral("999");
             m.IPI.vBC = 100;
             m.IPI.pIPI = 10;
             m.IPI.vIPI = 10;
             m.II.vBc = 100;
             m.II.vII = 12.34;
         },
         {.vProd = 100, .vII = 12.34, .vIPI = 10, .vNF = 122.34}},
        {"frete, seguro, outras despesas e desconto",
         [](TNFe& d) {
             TProd& p = d.Det[0].Prod;
             p.vFrete = 10;
             p.vSeg = 5.55;
             p.vOutro = 3.01;
             p.vDesc = 8.10;
             TProd& q = segundoItem(d).Prod;
             q.vFrete = 2;
             q.vDesc = 1;
         },
         {.vProd = 200, .vDesc = 9.10, .vFrete = 12, .vSeg = 5.55, .vOutro = 3.01, .vNF = 211.46}, {}, nullptr, true},
        {"mercadorias e serviços", servico, {.vProd = 100, .vServ = 50, .vNF = 150, .vISS = 2.50}, {}, nullptr, true},
        // The services' totals as written too: ISS a cent above its item's.
        {"serviço com o ISS escrito um centavo acima do item", servico,
         {.vProd = 100, .vServ = 50, .vNF = 150, .vISS = 2.51}, {}, nullptr, true},
        // Diesel of a producer: its own monophase ICMS and the ICMS withheld, none of it part of vNF.
        {"combustível com ICMS monofásico",
         [](TNFe& d) {
             TProd& p = d.Det[0].Prod;
             p.vProd = 600;
             p.qCom = p.qTrib = 100;
             p.vUnCom = p.vUnTrib = 6;
             d.Det[0].Imposto.ICMS.vBC = d.Det[0].Imposto.ICMS.vICMS = 0;
         },
         {.vProd = 600, .vNF = 600, .qBCMono = 100, .vICMSMono = 125.71, .qBCMonoReten = 50, .vICMSMonoReten = 62.86},
         [](QByteArray x) {
             x = TrocarSituacao(x, "<ICMS15><orig>0</orig><CST>15</CST><qBCMono>100.0000</qBCMono><adRemICMS>1.2571"
                                   "</adRemICMS><vICMSMono>125.71</vICMSMono><qBCMonoReten>50.0000</qBCMonoReten>"
                                   "<adRemICMSReten>1.2571</adRemICMSReten><vICMSMonoReten>62.86</vICMSMonoReten>"
                                   "</ICMS15>");
             const qsizetype tot = x.indexOf("<ICMSTot>");
             return x.insert(x.indexOf("<vProd>", tot), "<qBCMono>100.0000</qBCMono><vICMSMono>125.71</vICMSMono>"
                                                        "<qBCMonoReten>50.0000</qBCMonoReten><vICMSMonoReten>62.86"
                                                        "</vICMSMonoReten>");
         }},
        // The authority checks each total against its items within R$ 0,01 and vNF against the
        // totals: a vProd a cent above its item's is authorised, and the note is booked at it.
        {"total dos produtos um centavo acima do item",
         [](TNFe& d) {
             TProd& p = d.Det[0].Prod;
             p.vProd = 99.99;
             p.qCom = p.qTrib = 1;
             p.vUnCom = p.vUnTrib = 99.99;
         },
         {.vProd = 100, .vNF = 100}, {}, nullptr, false, 99.99},
        // An entry note of an import (tpNF 0, CFOP 3102): the authority's rule of vNF does not
        // apply, and the importer's vNF carries the ICMS and the customs charges besides the
        // import tax and the IPI.
        {"importação com vNF dos tributos e despesas aduaneiras",
         [](TNFe& d) {
             d.Ide.tpNF = tnEntrada;
             d.Det[0].Prod.CFOP = QStringLiteral("3102");
             TImposto& m = d.Det[0].Imposto;
             m.IPI.CST = ipi50;
             m.IPI.cEnq = QStringLiteral("999");
             m.IPI.vBC = 100;
             m.IPI.pIPI = 10;
             m.IPI.vIPI = 10;
             m.II.vBc = 100;
             m.II.vII = 12.34;
         },
         {.vProd = 100, .vII = 12.34, .vIPI = 10, .vNF = 147.84}, {}, nullptr, false, 110},
        // Fields of the note kept in their columns as written: the export's exit of layout 3.10 on
        // (UFSaidaPais and xLocExporta), the change given (vTroco), a transport document referred
        // to (refCTe, filed as the editor's "NF-e/CT-e").
        {"exportação, troco e CT-e referenciado",
         [](TNFe& d) {
             d.exporta.UFSaidaPais = QStringLiteral("SP");
             d.exporta.xLocExporta = QStringLiteral("Porto de Santos");
             d.Ide.NFref.Add().refCTe = chaveCTe();
         },
         {.vProd = 100, .vNF = 100},
         [](QByteArray x) { return x.replace("</detPag>", "</detPag><vTroco>5.00</vTroco>"); }, nullptr, false, -1, 0,
         {{"NFE_EXPORTA_UFEMBARQ", "SP"},
          {"NFE_EXPORTA_XLOCEMBARQ", "Porto de Santos"},
          {"NFE_TROCO", "5"},
          {"NFR_TIPO", "E"},
          {"NFR_REFNFE", "35240344555666000181570010000000071000000075"}}},
        // An import declaration of goods brought by courier (tpViaTransp 11) or by hand (12).
        {"declaração de importação por courier", [](TNFe& d) { declaracao(d, tvCourier); },
         {.vProd = 100, .vNF = 100}, {}, nullptr, false, -1, 0,
         {{"NFD_NDI", "2412345678"}, {"NFD_TPVIATRANSP", "11"}, {"NFD_TPINTERMEDIO", "1"}}},
        {"declaração de importação em mãos", [](TNFe& d) { declaracao(d, tvHandcarry); },
         {.vProd = 100, .vNF = 100}, {}, nullptr, false, -1, 0, {{"NFD_TPVIATRANSP", "12"}}},
        // Tampered: a vProd two cents above its item's, beyond what the authority tolerates.
        {"total dos produtos dois centavos acima do item",
         [](TNFe& d) {
             TProd& p = d.Det[0].Prod;
             p.vProd = 99.99;
             p.qCom = p.qTrib = 1;
             p.vUnCom = p.vUnTrib = 99.99;
         },
         {.vProd = 100.01, .vNF = 100.01}, {},
         "o total vProd escrito na nota (100,01) difere do somatório dos seus itens pela regra do leiaute da NF-e "
         "(99,99)"},
        // Signed as written: a vNF that leaves the FCP withheld by substitution out (the old rule).
        {"vNF que não segue a regra do leiaute",
         [](TNFe& d) {
             TICMS& m = d.Det[0].Imposto.ICMS;
             m.CST = cst10;
             m.modBCST = dbisMargemValorAgregado;
             m.vBCST = 110;
             m.pICMSST = 18;
             m.vICMSST = 1.80;
             m.vBCFCPST = 110;
             m.pFCPST = 2;
             m.vFCPST = 2.20;
         },
         {.vProd = 100, .vST = 1.80, .vFCPST = 2.20, .vNF = 101.80}, {},
         "o total vNF escrito na nota (101,80) difere do somatório dos seus itens pela regra do leiaute da NF-e "
         "(104,00)"},
        // A type the items' CFOPs deny (the authority's rejections 518 and 519): an exit note with
        // an item of import (no exemption from the rule of vNF, whatever it writes) and an entry
        // note with an item of sale.
        {"nota de saída com um item de CFOP de importação",
         [](TNFe& d) { segundoItem(d).Prod.CFOP = QStringLiteral("3102"); }, {.vProd = 200, .vNF = 20000}, {},
         "é uma nota de saída (tpNF 1) e o item 2 tem o CFOP 3102, de entrada; a SEFAZ não autoriza tal nota "
         "(rejeição 518: \"CFOP de entrada para NF-e de saída\")",
         true},
        {"nota de entrada com um item de CFOP de venda", [](TNFe& d) { d.Ide.tpNF = tnEntrada; },
         {.vProd = 100, .vNF = 100}, {},
         "é uma nota de entrada (tpNF 0) e o item 1 tem o CFOP 5102, de saída; a SEFAZ não autoriza tal nota "
         "(rejeição 519: \"CFOP de saída para NF-e de entrada\")"},
    };
}

double Cents(double v) { return std::round(v * 100) / 100; }

// Block C of March 2024 written into sped, and the C100 of the note numbered numero in it (null
// when there is none).
const TRegistroC100* documentoDoMes(TVorqSPEDFiscal& sped, int numero)
{
    TParametrosGeracao mes;
    mes.DataInicial = QDate(2024, 3, 1);
    mes.DataFinal = QDate(2024, 3, 31);
    GerarBlocoC(sped, mes);
    const auto& docs = sped.Bloco_C().RegistroC001().RegistroC100;
    for (int i = 0; i < docs.Count(); ++i)
        if (docs.GetItem(i)->NUM_DOC.toInt() == numero)
            return docs.GetItem(i);
    return nullptr;
}

TEST_F(ImportacaoTotaisTest, NotaDoFornecedorLancadaComOsTotaisEscritos)
{
    exec("INSERT IGNORE INTO CFOP (CFO_ID, CFO_DESCRICAO) VALUES (3102, 'Compra para comercialização (exterior)')");
    int numero = 900;
    for (const Caso& c : Casos()) {
        SCOPED_TRACE(c.nome);
        ++numero;
        const Importada i = importar(nota(numero, c));
        const zeltest::NotaAutorizada& a = i.nota;
        if (c.recusa) {
            EXPECT_TRUE(i.mensagem.contains(QString::fromUtf8(c.recusa))) << i.mensagem.toStdString();
            EXPECT_FALSE(i.guardou);
            continue;
        }
        ASSERT_EQ(i.mensagem.toStdString(), QStringLiteral("Nota(s) Fiscal(is) importada(s) com sucesso: \r%1")
                                                        .arg(numero, 9, 10, QLatin1Char('0'))
                                                        .toStdString());
        const int id = scalar("SELECT NFE_ID FROM NOTA_FISCAL WHERE NFE_NNF = :N",
                              {{"N", QStringLiteral("%1").arg(numero, 9, 10, QLatin1Char('0'))}})
                           .toInt();
        const Escritos& e = c.t;

        // The stored totals.
        auto icms = DMManutencaoFiscal().GetTotalICMS(id);
        const std::pair<const char*, double> totais[] = {
            {"NFI_TOTAL_ICMS", e.vNF},      {"NFI_VPROD", e.vProd},           {"NFI_VDESC", e.vDesc},
            {"NFI_ICMS_VICMSDESON", e.vICMSDeson}, {"NFI_ICMS_VICMSST", e.vST}, {"NFI_ICMS_VFCP", e.vFCP},
            {"NFI_ICMS_VFCPST", e.vFCPST},  {"NFI_VFRETE", e.vFrete},         {"NFI_VSEG", e.vSeg},
            {"NFI_VOUTRO", e.vOutro},       {"NFI_II_VII", e.vII},            {"NFI_IPI_VIPI", e.vIPI},
            {"NFI_IPI_VIPIDEVOL", e.vIPIDevol}, {"NFI_ICMS_QBCMONO", e.qBCMono}, {"NFI_ICMS_VICMSMONO", e.vICMSMono},
            {"NFI_ICMS_QBCMONORETEN", e.qBCMonoReten}, {"NFI_ICMS_VICMSMONORETEN", e.vICMSMonoReten}};
        for (const auto& [coluna, valor] : totais)
            EXPECT_DOUBLE_EQ(Cents(icms->value(coluna).toDouble()), valor) << coluna;
        for (const auto& [coluna, valor] : c.colunas)
            EXPECT_EQ(scalar(QStringLiteral("SELECT COALESCE(CAST(%1 AS CHAR), '-') FROM NOTA_FISCAL_ITEM I "
                                            "JOIN NOTA_FISCAL N ON N.NFE_ID = I.NFI_NFE_ID "
                                            "LEFT JOIN NOTA_FISCAL_DI D ON D.NFD_NFI_ID = I.NFI_ID "
                                            "LEFT JOIN NOTA_FISCAL_REFERENCIADA R ON R.NFR_NFE_ID = N.NFE_ID "
                                            "WHERE I.NFI_NFE_ID = :I AND I.NFI_NITEM = 1 "
                                            "ORDER BY D.NFD_ID, R.NFR_ID LIMIT 1")
                                 .arg(QLatin1String(coluna)),
                             {{"I", id}})
                          .toString()
                          .toStdString(),
                      valor)
                << coluna;
        EXPECT_DOUBLE_EQ(Cents(DMManutencaoFiscal().GetTotalISSQN(id)->value("NFI_VPROD").toDouble()), e.vServ);

        // The list's "Valor Total" and the editor's "Valor Total da NF-e", which the titles take.
        EXPECT_DOUBLE_EQ(scalar("SELECT NFE_VALOR_TOTAL FROM VIEW_NOTA_FISCAL WHERE NFE_ID = :I", {{"I", id}}).toDouble(),
                         e.vNF);
        zel::db::DataSet& n = *DMManutencaoFiscal().cdsNotaFiscal;
        n.setParam("NFE_ID", id);
        n.close();
        n.open();
        EXPECT_DOUBLE_EQ(n.value("cNFE_vNF").toDouble(), e.vNF);
        EXPECT_DOUBLE_EQ(n.value("cNFE_vProd").toDouble(), e.vProd);
        EXPECT_DOUBLE_EQ(n.value("cNFE_ISS_vServ").toDouble(), e.vServ);
        EXPECT_DOUBLE_EQ(n.value("cNFE_ISS_vISS").toDouble(), e.vISS);
        EXPECT_DOUBLE_EQ(DMManutencaoFiscal().GetTotalNFE(id)->value("VALOR_TOTAL").toDouble(), e.vNF);

        // The month's EFD, once the note is booked ("Faturada"): C100's document, goods, discount,
        // freight, insurance and other expenses; C170's item values as written; C190's operation
        // values (goods, expenses, ICMS ST, FCP ST and IPI less discounts: the note's total less
        // the import tax and the services) adding up to the note.
        exec("UPDATE NOTA_FISCAL SET NFE_STATUS = 'F' WHERE NFE_ID = :I", {{"I", id}});
        auto c100 = DMPesquisaFiscal().GetSpedNFeC100(QDate(2024, 3, 1), QDate(2024, 3, 31));
        ASSERT_TRUE(c100->locate("NFE_ID", id));
        EXPECT_DOUBLE_EQ(Cents(c100->value("NFI_TOTAL_ICMS").toDouble()), e.vNF);
        EXPECT_DOUBLE_EQ(Cents(c100->value("VL_MERC").toDouble()), e.vProd + e.vServ);
        EXPECT_DOUBLE_EQ(Cents(c100->value("NFI_VDESC").toDouble()), e.vDesc);
        EXPECT_DOUBLE_EQ(Cents(c100->value("NFI_VFRETE").toDouble()), e.vFrete);
        EXPECT_DOUBLE_EQ(Cents(c100->value("NFI_VSEG").toDouble()), e.vSeg);
        EXPECT_DOUBLE_EQ(Cents(c100->value("NFI_VOUTRO").toDouble()), e.vOutro);
        EXPECT_DOUBLE_EQ(Cents(c100->value("NFI_ICMS_VICMSST").toDouble()), e.vST);
        auto c170 = DMPesquisaFiscal().GetSpedNFeC170(id);
        const QList<QByteArray> vProds = [&] {
            QList<QByteArray> r;
            static const QRegularExpression re("<vProd>([^<]+)</vProd>");
            const QString t = QString::fromUtf8(a.xml.left(a.xml.indexOf("<total>")));
            for (auto m = re.globalMatch(t); m.hasNext();)
                r << m.next().captured(1).toLatin1();
            return r;
        }();
        ASSERT_EQ(c170->recordCount(), vProds.size());
        int k = 0;
        for (c170->first(); !c170->eof(); c170->next(), ++k)
            EXPECT_DOUBLE_EQ(c170->value("NFI_VPROD").toDouble(), vProds[k].toDouble()) << "item " << k + 1;
        auto c190 = DMPesquisaFiscal().GetSpedNFeC190(id);
        double operacao = 0, naoTributada = 0;
        for (c190->first(); !c190->eof(); c190->next()) {
            operacao += c190->value("VL_OPR").toDouble();
            naoTributada += c190->value("REDUCAO").toDouble();
        }
        EXPECT_DOUBLE_EQ(Cents(operacao), Cents(c.operacao >= 0 ? c.operacao : e.vNF - e.vII - e.vServ));
        EXPECT_DOUBLE_EQ(Cents(naoTributada), c.naoTributada);

        // The records the month's file writes: the note's total, and the ICMS fields carrying the
        // poverty fund's addition (FCP with the ICMS, FCP ST with the ICMS ST) in C100, in its
        // items' C170 and in its C190; C100's ICMS, ICMS ST and IPI the sums of its C190's.
        static const QRegularExpression icmsTot("<ICMSTot><vBC>[^<]*</vBC><vICMS>([^<]+)</vICMS>");
        const double vICMS = icmsTot.match(QString::fromUtf8(a.xml)).captured(1).toDouble();
        NoC100DaNota(numero, QDate(2024, 3, 1), [&](const TRegistroC100& doc) {
            const auto m = [](zel::texto::Moeda v) { return Cents(v.ParaDouble()); };
            EXPECT_DOUBLE_EQ(m(doc.VL_DOC), e.vNF);
            EXPECT_DOUBLE_EQ(m(doc.VL_ICMS), Cents(vICMS + e.vFCP));
            EXPECT_DOUBLE_EQ(m(doc.VL_ICMS_ST), Cents(e.vST + e.vFCPST));
            zel::texto::Moeda icmsItens, stItens, naoTributadaC190;
            for (int i = 0; i < doc.RegistroC170.Count(); ++i) {
                icmsItens += doc.RegistroC170.GetItem(i)->VL_ICMS;
                stItens += doc.RegistroC170.GetItem(i)->VL_ICMS_ST;
            }
            for (int i = 0; i < doc.RegistroC190.Count(); ++i)
                naoTributadaC190 += doc.RegistroC190.GetItem(i)->VL_RED_BC;
            EXPECT_DOUBLE_EQ(m(icmsItens), Cents(vICMS + e.vFCP));
            EXPECT_DOUBLE_EQ(m(stItens), Cents(e.vST + e.vFCPST));
            EXPECT_DOUBLE_EQ(m(naoTributadaC190), c.naoTributada);
            EsperarC100SomaDosC190(doc);
        });
    }
}

// The written figure of `campo` in the note's group `grupo` (ICMSTot, ISSQNtot) moved by `desvio`,
// and vNF with it by `sinal` (its sign in vNF, 0 when not a part); the figure the items give
// returned.
double DesviarTotal(QByteArray& xml, const char* grupo, const char* campo, double desvio, int sinal)
{
    const auto mover = [&xml](const char* grupo, const char* c, double d) {
        const qsizetype g = xml.indexOf(QByteArray("<") + grupo + '>');
        const QByteArray abre = QByteArray("<") + c + '>';
        const qsizetype ini = xml.indexOf(abre, g) + abre.size();
        const qsizetype fim = xml.indexOf(QByteArray("</") + c + '>', ini);
        EXPECT_TRUE(g >= 0 && ini >= abre.size() && fim < xml.indexOf(QByteArray("</") + grupo + '>', g))
            << grupo << "/" << c;
        const double antes = xml.mid(ini, fim - ini).toDouble();
        xml.replace(ini, fim - ini, QByteArray::number(antes + d, 'f', 2));
        return antes;
    };
    const double itens = mover(grupo, campo, desvio);
    if (sinal != 0)
        mover("ICMSTot", "vNF", sinal * desvio);
    return itens;
}

// Every written total of ICMSTot and ISSQNtot is held to its items within the cent the authority
// tolerates (its rejections 531 to 538, 564, 601 to 609): a note with one total a cent off (vNF
// following it where it is a part of vNF) is booked at that figure, its C100 the sum of its C190;
// two cents or ten reais off, it is refused naming the note, the total and both figures, and
// nothing is stored.
TEST_F(ImportacaoTotaisTest, CadaTotalEscritoConferidoComOsItens)
{
    // Goods under ICMS 10 with FCP and FCP ST, IPI, freight, insurance, other expenses and a
    // discount, and a service under ISSQN: every total has items behind it.
    const Caso base{"todos os totais",
                    [](TNFe& d) {
                        TProd& p = d.Det[0].Prod;
                        p.vFrete = 10;
                        p.vSeg = 5;
                        p.vOutro = 3;
                        p.vDesc = 8;
                        TImposto& m = d.Det[0].Imposto;
                        m.ICMS.CST = cst10;
                        m.ICMS.vBCFCP = 100;
                        m.ICMS.pFCP = 1;
                        m.ICMS.vFCP = 1;
                        m.ICMS.modBCST = dbisMargemValorAgregado;
                        m.ICMS.vBCST = 120;
                        m.ICMS.pICMSST = 18;
                        m.ICMS.vICMSST = 3.60;
                        m.ICMS.vBCFCPST = 120;
                        m.ICMS.pFCPST = 1;
                        m.ICMS.vFCPST = 1.20;
                        m.IPI.CST = ipi50;
                        m.IPI.cEnq = QStringLiteral("999");
                        m.IPI.vBC = 100;
                        m.IPI.pIPI = 10;
                        m.IPI.vIPI = 10;
                        servico(d);
                    },
                    {.vProd = 100, .vDesc = 8, .vST = 3.60, .vFCP = 1, .vFCPST = 1.20, .vFrete = 10, .vSeg = 5,
                     .vOutro = 3, .vIPI = 10, .vServ = 50, .vNF = 174.80, .vISS = 2.50},
                    {}, nullptr, true};
    const struct {
        const char* grupo;
        const char* campo;
        const char* nome;   // as the refusal names it
        const char* coluna; // where the note keeps it as written
        int sinal;          // in vNF
        // C100's field that carries it as written, with the other amount the field adds to it
        // (the ICMS fields carry the poverty fund's addition).
        zel::texto::Moeda TRegistroC100::*c100 = nullptr;
        double outra = 0;
    } totais[] = {
        {"ICMSTot", "vBC", "vBC", "NFE_TOT_VBC", 0, &TRegistroC100::VL_BC_ICMS},
        {"ICMSTot", "vICMS", "vICMS", "NFE_TOT_VICMS", 0, &TRegistroC100::VL_ICMS, 1.00},
        {"ICMSTot", "vICMSDeson", "vICMSDeson", "NFE_TOT_VICMSDESON", 0},
        {"ICMSTot", "vFCP", "vFCP", "NFE_TOT_VFCP", 0, &TRegistroC100::VL_ICMS, 18.00},
        {"ICMSTot", "vBCST", "vBCST", "NFE_TOT_VBCST", 0, &TRegistroC100::VL_BC_ICMS_ST},
        {"ICMSTot", "vST", "vST", "NFE_TOT_VST", 1, &TRegistroC100::VL_ICMS_ST, 1.20},
        {"ICMSTot", "vFCPST", "vFCPST", "NFE_TOT_VFCPST", 1, &TRegistroC100::VL_ICMS_ST, 3.60},
        {"ICMSTot", "vFCPSTRet", "vFCPSTRet", "NFE_TOT_VFCPSTRET", 0},
        {"ICMSTot", "vProd", "vProd", "NFE_TOT_VPROD", 1},
        {"ICMSTot", "vFrete", "vFrete", "NFE_TOT_VFRETE", 1},
        {"ICMSTot", "vSeg", "vSeg", "NFE_TOT_VSEG", 1},
        {"ICMSTot", "vDesc", "vDesc", "NFE_TOT_VDESC", -1},
        {"ICMSTot", "vII", "vII", "NFE_TOT_VII", 1},
        {"ICMSTot", "vIPI", "vIPI", "NFE_TOT_VIPI", 1, &TRegistroC100::VL_IPI},
        {"ICMSTot", "vIPIDevol", "vIPIDevol", "NFE_TOT_VIPIDEVOL", 1},
        {"ICMSTot", "vPIS", "vPIS", "NFE_TOT_VPIS", 0},
        {"ICMSTot", "vCOFINS", "vCOFINS", "NFE_TOT_VCOFINS", 0},
        {"ICMSTot", "vOutro", "vOutro", "NFE_TOT_VOUTRO", 1},
        {"ISSQNtot", "vServ", "vServ", "NFE_TOT_VSERV", 1},
        {"ISSQNtot", "vBC", "vBC do ISSQNtot", "NFE_TOT_VBCISS", 0},
        {"ISSQNtot", "vISS", "vISS", "NFE_TOT_VISS", 0},
        {"ISSQNtot", "vPIS", "vPIS do ISSQNtot", "NFE_TOT_VPISSERV", 0},
        {"ISSQNtot", "vCOFINS", "vCOFINS do ISSQNtot", "NFE_TOT_VCOFINSSERV", 0},
    };
    int numero = 1000;
    for (const auto& t : totais)
        for (const double desvio : {0.01, 0.02, 10.00}) {
            SCOPED_TRACE(std::string(t.grupo) + "/" + t.campo + " + " + std::to_string(desvio));
            QByteArray xml = nota(++numero, base);
            const double itens = DesviarTotal(xml, t.grupo, t.campo, desvio, t.sinal);
            const Importada i = importar(xml);
            const QString nNF = QStringLiteral("%1").arg(numero, 9, 10, QLatin1Char('0'));
            const auto brasileiro = [](double v) { return zel::texto::Moeda::DeDouble(v).Texto(2); };
            if (desvio > 0.01) {
                EXPECT_TRUE(i.mensagem.contains(
                    QStringLiteral("A NF-e de número %1 não foi importada: o total %2 escrito na nota (%3) difere do "
                                   "somatório dos seus itens pela regra do leiaute da NF-e (%4).")
                        .arg(nNF, QLatin1String(t.nome), brasileiro(itens + desvio), brasileiro(itens))))
                    << i.mensagem.toStdString();
                EXPECT_FALSE(i.guardou);
                continue;
            }
            ASSERT_EQ(i.mensagem.toStdString(),
                      QStringLiteral("Nota(s) Fiscal(is) importada(s) com sucesso: \r%1").arg(nNF).toStdString());
            const int id = scalar("SELECT NFE_ID FROM NOTA_FISCAL WHERE NFE_NNF = :N", {{"N", nNF}}).toInt();
            EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT %1 FROM NOTA_FISCAL WHERE NFE_ID = :I")
                                        .arg(QLatin1String(t.coluna)),
                                    {{"I", id}})
                                 .toDouble(),
                             Cents(itens + desvio));
            EXPECT_DOUBLE_EQ(scalar("SELECT NFE_VALOR_TOTAL FROM VIEW_NOTA_FISCAL WHERE NFE_ID = :I", {{"I", id}}).toDouble(),
                             Cents(174.80 + t.sinal * desvio));
            exec("UPDATE NOTA_FISCAL SET NFE_STATUS = 'F' WHERE NFE_ID = :I", {{"I", id}});
            NoC100DaNota(numero, QDate(2024, 3, 1), [&](const TRegistroC100& doc) {
                if (t.c100)
                    EXPECT_EQ((doc.*t.c100).Texto(2), brasileiro(itens + desvio + t.outra));
                EsperarC100SomaDosC190(doc);
            });
        }
}

// A note kept at its written totals whose amounts the clerk then changes in the editors (an item's
// price, an item removed) is booked by its items from then on, the clerk told so before; a change
// of anything else (the item's CFOP) keeps the written totals. All through the screens: the note
// list, the note editor and its item editor.
TEST_F(ImportacaoTotaisTest, NotaAlteradaDepoisDaImportacaoPassaAosItens)
{
    Caso c = Casos()[0];
    for (const Caso& k : Casos())
        if (QByteArrayView(k.nome) == "total dos produtos um centavo acima do item")
            c = k;
    c.doisItens = true;
    c.t.vProd = 200;   // items of 99.99 and 100.00
    c.t.vNF = 200;
    const Importada i = importar(nota(951, c));
    const int id = scalar("SELECT NFE_ID FROM NOTA_FISCAL WHERE NFE_NNF = '000000951'").toInt();
    ASSERT_GT(id, 0) << i.mensagem.toStdString();
    const auto total = [&] {
        return scalar("SELECT NFE_VALOR_TOTAL FROM VIEW_NOTA_FISCAL WHERE NFE_ID = :I", {{"I", id}}).toDouble();
    };
    EXPECT_DOUBLE_EQ(total(), 200);
    auto& dm = DMManutencaoFiscal();

    // The CFOP of item 1: saved without a question, the written totals kept.
    dialogs.clear();
    abrirNota(id, [&](TfrmManutencaoNotaFiscal& e) {
        EXPECT_TRUE(editarItem(e, 1, [&](TfrmManutencaoNotaFiscalItem& i) {
            digitar(i, i.edtCFOP, "2102");
            i.btnOk->click();
        }));
    });
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(scalar("SELECT NFI_CFOP FROM NOTA_FISCAL_ITEM WHERE NFI_NFE_ID = :I AND NFI_NITEM = 1", {{"I", id}}).toInt(),
              2102);
    EXPECT_DOUBLE_EQ(total(), 200);
    EXPECT_DOUBLE_EQ(dm.GetTotalICMS(id)->value("NFI_VPROD").toDouble(), 200);

    // Its price: the clerk is asked, and the note goes by its items.
    abrirNota(id, [&](TfrmManutencaoNotaFiscal& e) {
        EXPECT_TRUE(editarItem(e, 1, [&](TfrmManutencaoNotaFiscalItem& i) {
            digitar(i, i.edtValorUnitario, "80");
            i.btnOk->click();
        }));
    });
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown().front().caption, "Confirmação");
    EXPECT_DOUBLE_EQ(total(), 180);
    EXPECT_DOUBLE_EQ(dm.GetTotalICMS(id)->value("NFI_VPROD").toDouble(), 180);

    // Imported again as written, then item 2 removed in the note editor: asked, and by its items.
    exec("UPDATE NOTA_FISCAL SET NFE_TOT_VPROD = 200, NFE_TOT_VNF = 200 WHERE NFE_ID = :I", {{"I", id}});
    dialogs.clear();
    abrirNota(id, [&](TfrmManutencaoNotaFiscal& e) {
        e.pgcNotaFiscal->setCurrentWidget(e.tbsProdutos);
        ASSERT_TRUE(TfrmManutencaoNotaFiscal::ListaItens()->locate("NFI_NITEM", 2));
        e.ExcluirItem();
        EXPECT_EQ(e.lblTotal->text(), "R$ 80,00");
    });
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown().front().text, "Você deseja excluir este registro?");
    EXPECT_EQ(dialogs.lastText(), "Esta Nota Fiscal foi importada e está escriturada com os totais escritos pelo "
                                  "emitente. Excluindo este item, os totais da nota passam a ser a soma dos itens "
                                  "restantes.\rDeseja excluir o item?");
    EXPECT_DOUBLE_EQ(total(), 80);
}

// The supplier's item as it is written (10 x 100.00, a discount of 50.00, IPI of 10 % outside the
// ICMS base; ICMS 950.00 / 171.00, PIS 15.68, COFINS 72.20) beside an item of 100.00, its CFOP
// kept at the supplier's (no correspondence): the item editor opens it as written, and its CFOP
// mended to the buyer's is all that changes, in the item, the note's written totals and the
// month's EFD (C170 and C190 carry the ICMS written, not the 18.00 more the program's own rules
// would give).
void itemDoExemplo(TNFe& d)
{
    TProd& p = d.Det[0].Prod;
    p.qCom = p.qTrib = 10;
    p.vUnCom = p.vUnTrib = 100;
    p.vProd = 1000;
    p.vDesc = 50;
    TImposto& m = d.Det[0].Imposto;
    m.ICMS.vBC = 950;
    m.ICMS.pICMS = 18;
    m.ICMS.vICMS = 171;
    m.IPI.CST = ipi50;
    m.IPI.cEnq = QStringLiteral("999");
    m.IPI.vBC = 1000;
    m.IPI.pIPI = 10;
    m.IPI.vIPI = 100;
    m.PIS.vBC = 950;
    m.PIS.pPIS = 1.65;
    m.PIS.vPIS = 15.68;
    m.COFINS.vBC = 950;
    m.COFINS.pCOFINS = 7.6;
    m.COFINS.vCOFINS = 72.20;
}
const Caso kExemplo{"item com desconto e IPI fora da base", itemDoExemplo,
                    {.vProd = 1100, .vDesc = 50, .vIPI = 100, .vNF = 1150}, {}, nullptr, true};

TEST_F(ImportacaoTotaisTest, ItemDoFornecedorAbreComoEscritoESoOCFOPMuda)
{
    exec("DELETE FROM PARAMETRO_CFOP_CORRESPONDENCIA WHERE PCC_CFO_DE_ID = 5102");
    const int id = importar(971, kExemplo);
    ASSERT_GT(id, 0) << dialogs.lastText().toStdString();
    const int item = scalar("SELECT NFI_ID FROM NOTA_FISCAL_ITEM WHERE NFI_NFE_ID = :I AND NFI_NITEM = 1", {{"I", id}}).toInt();
    const QVariantMap itemAntes = linha("NOTA_FISCAL_ITEM", "NFI_ID", item);
    const QVariantMap notaAntes = linha("NOTA_FISCAL", "NFE_ID", id);
    ASSERT_EQ(itemAntes.value("NFI_CFOP").toInt(), 5102);

    dialogs.clear();
    abrirNota(id, [&](TfrmManutencaoNotaFiscal& e) {
        EXPECT_TRUE(editarItem(e, 1, [&](TfrmManutencaoNotaFiscalItem& i) {
            // What the boxes show before anything is typed: the note's figures.
            const QLocale br(QLocale::Portuguese, QLocale::Brazil);
            const std::pair<const char*, double> mostrados[] = {
                {"NFI_ICMS_VBC", 950}, {"NFI_ICMS_VICMS", 171},    {"NFI_PIS_VBC", 950},  {"NFI_PIS_VPIS", 15.68},
                {"NFI_COFINS_VBC", 950}, {"NFI_COFINS_VCOFINS", 72.2}, {"NFI_IPI_VIPI", 100}, {"NFI_VDESC", 50}};
            for (const auto& [coluna, valor] : mostrados) {
                auto* caixa = qobject_cast<QLineEdit*>(i.ControleDaColuna(QLatin1String(coluna)));
                ASSERT_NE(caixa, nullptr) << coluna;
                EXPECT_DOUBLE_EQ(br.toDouble(caixa->text().remove(QLatin1Char('.'))), valor) << coluna;
            }
            i.pgcManutencao->setCurrentWidget(i.tbsTributos);
            zeltest::Fotografar(i, "item_nota_importada");
            digitar(i, i.edtCFOP, "2102");
            i.btnOk->click();
        }));
        // The note editor's totals: the written ones.
        EXPECT_EQ(e.lblBaseICMS->text(), "R$ 1.050,00");
        EXPECT_EQ(e.lblICMS->text(), "R$ 189,00");
        EXPECT_EQ(e.lblTotal->text(), "R$ 1.150,00");
    });
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    const QVariantMap itemDepois = linha("NOTA_FISCAL_ITEM", "NFI_ID", item);
    EXPECT_EQ(itemDepois.value("NFI_CFOP").toInt(), 2102);
    QStringList outras = mudadas(itemAntes, itemDepois);
    outras.removeAll("NFI_CFOP");
    outras.removeAll("NFI_ATUALIZAR_ESTOQUE");   // the stock flag of the CFOP chosen
    EXPECT_TRUE(outras.isEmpty()) << outras.join(", ").toStdString();
    EXPECT_TRUE(mudadas(notaAntes, linha("NOTA_FISCAL", "NFE_ID", id)).isEmpty());

    // Booked ("Faturada"), the month's EFD carries the ICMS written.
    exec("UPDATE NOTA_FISCAL SET NFE_STATUS = 'F' WHERE NFE_ID = :I", {{"I", id}});
    TVorqSPEDFiscal sped;
    const TRegistroC100* doc = documentoDoMes(sped, 971);
    ASSERT_NE(doc, nullptr);
    const auto m = [](zel::texto::Moeda v) { return Cents(v.ParaDouble()); };
    EXPECT_DOUBLE_EQ(m(doc->VL_ICMS), 189);
    EXPECT_DOUBLE_EQ(m(doc->VL_BC_ICMS), 1050);
    ASSERT_EQ(doc->RegistroC170.Count(), 2);
    EXPECT_DOUBLE_EQ(m(doc->RegistroC170.GetItem(0)->VL_BC_ICMS), 950);
    EXPECT_DOUBLE_EQ(m(doc->RegistroC170.GetItem(0)->VL_ICMS), 171);
    EXPECT_EQ(doc->RegistroC170.GetItem(0)->CFOP, "2102");
    zel::texto::Moeda icmsC190;
    for (int k = 0; k < doc->RegistroC190.Count(); ++k)
        icmsC190 += doc->RegistroC190.GetItem(k)->VL_ICMS;
    EXPECT_DOUBLE_EQ(m(icmsC190), 189);
}

// A base the clerk changes in the item editor: the item's ICMS follows from it, and before the save
// the clerk is told the note's written totals give way to its items' sums; "Não" leaves the item
// open and nothing stored, "Sim" stores the item and the note goes by its items (the note editor's
// totals among them).
TEST_F(ImportacaoTotaisTest, UmaBaseMudadaNoEditorPassaOsTotaisAosItens)
{
    const int id = importar(972, kExemplo);
    ASSERT_GT(id, 0) << dialogs.lastText().toStdString();
    const int item = scalar("SELECT NFI_ID FROM NOTA_FISCAL_ITEM WHERE NFI_NFE_ID = :I AND NFI_NITEM = 1", {{"I", id}}).toInt();
    const QVariantMap itemAntes = linha("NOTA_FISCAL_ITEM", "NFI_ID", item);
    const QVariantMap notaAntes = linha("NOTA_FISCAL", "NFE_ID", id);
    const QString pergunta = "Esta Nota Fiscal foi importada e está escriturada com os totais escritos pelo emitente. Os "
                             "valores deste item foram alterados: ao salvar, os totais da nota passam a ser a soma dos "
                             "seus itens.\rDeseja salvar o item?";
    dialogs.clear();
    abrirNota(id, [&](TfrmManutencaoNotaFiscal& e) {
        EXPECT_TRUE(editarItem(e, 1, [&](TfrmManutencaoNotaFiscalItem& i) {
            zel::db::DataSet& ds = *DMManutencaoFiscal().cdsNotaFiscalItem;
            digitar(i, i.ControleDaColuna("NFI_ICMS_VBC"), "900");
            EXPECT_DOUBLE_EQ(Cents(ds.value("NFI_ICMS_VICMS").toDouble()), 162);
            EXPECT_DOUBLE_EQ(ds.value("NFI_PIS_VPIS").toDouble(), 15.68);
            dialogs.answer(zel::ui::BtnNo);
            i.btnOk->click();
            ASSERT_EQ(dialogs.shown().size(), 1u);
            EXPECT_EQ(dialogs.lastText(), pergunta);
            EXPECT_EQ(dialogs.shown().back().defaultButton, zel::ui::BtnNo);
            EXPECT_NE(i.result(), QDialog::Accepted);
            EXPECT_TRUE(mudadas(itemAntes, linha("NOTA_FISCAL_ITEM", "NFI_ID", item)).isEmpty());
            EXPECT_TRUE(mudadas(notaAntes, linha("NOTA_FISCAL", "NFE_ID", id)).isEmpty());
            dialogs.answer(zel::ui::BtnYes);
            i.btnOk->click();
        }));
        EXPECT_EQ(e.lblBaseICMS->text(), "R$ 1.000,00");
        EXPECT_EQ(e.lblICMS->text(), "R$ 180,00");
    });
    const QVariantMap itemDepois = linha("NOTA_FISCAL_ITEM", "NFI_ID", item);
    EXPECT_EQ(mudadas(itemAntes, itemDepois), (QStringList{"NFI_ICMS_VBC", "NFI_ICMS_VICMS"}));
    EXPECT_DOUBLE_EQ(itemDepois.value("NFI_ICMS_VBC").toDouble(), 900);
    EXPECT_DOUBLE_EQ(Cents(itemDepois.value("NFI_ICMS_VICMS").toDouble()), 162);
    for (int t = 0; t < zel::fiscal::kQuantosTotaisEscritos; ++t)
        EXPECT_TRUE(scalar(QStringLiteral("SELECT %1 FROM NOTA_FISCAL WHERE NFE_ID = :I")
                               .arg(QLatin1String(zel::fiscal::kTotaisEscritos[t].coluna)),
                           {{"I", id}})
                        .isNull())
            << zel::fiscal::kTotaisEscritos[t].coluna;
    auto icms = DMManutencaoFiscal().GetTotalICMS(id);
    EXPECT_DOUBLE_EQ(Cents(icms->value("NFI_ICMS_VBC").toDouble()), 1000);
    EXPECT_DOUBLE_EQ(Cents(icms->value("NFI_ICMS_VICMS").toDouble()), 180);
}

// Every other road the clerk takes through a supplier's note keeps what it wrote where nothing was
// typed, and computes nothing from a code: the note editor's header (its CFOP changed and saved),
// the references (a key, a paper note of the supplier) and the item's import declaration and its
// addition opened and saved. The note's written totals stand throughout.
TEST_F(ImportacaoTotaisTest, AsOutrasEstradasDaNotaImportadaGuardamOQueEstaEscrito)
{
    Caso c = kExemplo;
    c.itens = [](TNFe& d) {
        itemDoExemplo(d);
        declaracao(d, tvRodoviaria);
        const QString sem = QStringLiteral("3524034455566600018155001000000901100000901");
        int dv = 0;
        vorq::CalcularDigitoChave(dv, sem);
        d.Ide.NFref.Add().refNFe = sem + QString::number(dv);
        TRefNF& papel = d.Ide.NFref.Add().RefNF;
        papel.cUF = 35;
        papel.AAMM = QStringLiteral("2402");
        papel.CNPJ = QStringLiteral("44555666000181");
        papel.modelo = 1;
        papel.serie = 1;
        papel.nNF = 77;
    };
    const int id = importar(973, c);
    ASSERT_GT(id, 0) << dialogs.lastText().toStdString();
    const int item = scalar("SELECT NFI_ID FROM NOTA_FISCAL_ITEM WHERE NFI_NFE_ID = :I AND NFI_NITEM = 1", {{"I", id}}).toInt();
    const int di = scalar("SELECT NFD_ID FROM NOTA_FISCAL_DI WHERE NFD_NFI_ID = :I", {{"I", item}}).toInt();
    const int adicao = scalar("SELECT NFA_ID FROM NOTA_FISCAL_ADICAO WHERE NFA_NFD_ID = :D", {{"D", di}}).toInt();
    ASSERT_GT(adicao, 0);
    const QVariantList referencias =
        zel::db::Query::rowPrepared("SELECT MIN(NFR_ID) AS A, MAX(NFR_ID) AS B FROM NOTA_FISCAL_REFERENCIADA WHERE "
                                    "NFR_NFE_ID = ?",
                                    {id}, zel::db::Connection::shared())
            .values();
    const QVariantMap notaAntes = linha("NOTA_FISCAL", "NFE_ID", id), itemAntes = linha("NOTA_FISCAL_ITEM", "NFI_ID", item),
                      diAntes = linha("NOTA_FISCAL_DI", "NFD_ID", di),
                      adicaoAntes = linha("NOTA_FISCAL_ADICAO", "NFA_ID", adicao),
                      refAntes1 = linha("NOTA_FISCAL_REFERENCIADA", "NFR_ID", referencias.value(0).toInt()),
                      refAntes2 = linha("NOTA_FISCAL_REFERENCIADA", "NFR_ID", referencias.value(1).toInt());
    ASSERT_NE(refAntes1.value("NFR_TIPO"), refAntes2.value("NFR_TIPO"));

    const auto exibirItem = TfrmManutencaoNotaFiscalItem::ExibirEditor();
    int salvos = 0;
    TfrmManutencaoNotaFiscalItem::ExibirEditor() = [&](TfrmManutencaoBase& d) {
        d.show();
        QApplication::setActiveWindow(&d);
        if (auto* e = dynamic_cast<TfrmManutencaoNotaFiscalDI*>(&d))
            digitar(*e, e->findChild<QLineEdit*>("edtNFD_XLOCDESEMB"), "Porto de Santos");
        d.btnOk->click();
        d.hide();
        salvos += d.result() == QDialog::Accepted;
        return d.result() == QDialog::Accepted;
    };
    dialogs.clear();
    abrirNota(id, [&](TfrmManutencaoNotaFiscal& e) {
        // The header: a code changed, then "Salvar".
        zel::ui::DBEdit* cfop = nullptr;
        for (auto* b : e.findChildren<zel::ui::DBEdit*>())
            if (b->fieldName() == QLatin1String("NFE_CFOP"))
                cfop = b;
        digitar(e, cfop, "2102");
        e.btnSalvar->click();
        EXPECT_EQ(dialogs.lastText(), "Nota Fiscal salva com sucesso!");
        // The references, each opened and saved.
        e.pgcNotaFiscal->setCurrentWidget(e.tbsReferencia);
        const auto exibir = TfrmManutencaoNotaFiscal::ExibirEditor();
        TfrmManutencaoNotaFiscal::ExibirEditor() = [&](QDialog& d) {
            auto& r = dynamic_cast<TfrmManutencaoBase&>(d);
            r.show();
            r.btnOk->click();
            r.hide();
            salvos += r.result() == QDialog::Accepted;
            return r.result() == QDialog::Accepted;
        };
        for (const QVariant& ref : referencias) {
            ASSERT_TRUE(DMManutencaoFiscal().cdsNotaFiscalReferencia->locate("NFR_ID", ref));
            e.EditarReferencia();
        }
        TfrmManutencaoNotaFiscal::ExibirEditor() = exibir;
        // The item's import declaration (its place of clearance typed) and its addition; the item
        // itself left with "Cancelar".
        EXPECT_FALSE(editarItem(e, 1, [&](TfrmManutencaoNotaFiscalItem& i) {
            i.pgcManutencao->setCurrentWidget(i.tbsImportacao);
            i.EditarDeclaracaoImportacao();
            i.EditarAdicao();
            i.btnCancelar->click();
        }));
    });
    EXPECT_EQ(salvos, 4);
    EXPECT_EQ(mudadas(notaAntes, linha("NOTA_FISCAL", "NFE_ID", id)), QStringList{"NFE_CFOP"});
    EXPECT_EQ(mudadas(diAntes, linha("NOTA_FISCAL_DI", "NFD_ID", di)), QStringList{"NFD_XLOCDESEMB"});
    for (const auto& [antes, depois] :
         {std::pair{itemAntes, linha("NOTA_FISCAL_ITEM", "NFI_ID", item)},
          std::pair{adicaoAntes, linha("NOTA_FISCAL_ADICAO", "NFA_ID", adicao)},
          std::pair{refAntes1, linha("NOTA_FISCAL_REFERENCIADA", "NFR_ID", referencias.value(0).toInt())},
          std::pair{refAntes2, linha("NOTA_FISCAL_REFERENCIADA", "NFR_ID", referencias.value(1).toInt())}})
        EXPECT_TRUE(mudadas(antes, depois).isEmpty()) << mudadas(antes, depois).join(", ").toStdString();
    TfrmManutencaoNotaFiscalItem::ExibirEditor() = exibirItem;
}

// A micro-entrepreneur's note (CRT 4, in the layout since 2025) carries the Simples Nacional's
// situation codes: its items are stored under the Simples Nacional with the CSOSN written, and the
// EFD's C190 books it as any Simples Nacional supplier's purchase, from the buyer's view: CSOSN
// 102 is a taxed entry without credit, 90 (not the origin of an empty CST, nor a CSOSN).
TEST_F(ImportacaoTotaisTest, NotaDeMicroempreendedorLancadaNoSimplesNacional)
{
    Caso c{"MEI",
           [](TNFe& d) {
               d.Emit.CRT = crtSimplesNacional;
               TICMS& m = d.Det[0].Imposto.ICMS;
               m = TICMS();
               m.orig = oeNacional;
               m.CSOSN = csosn102;
           },
           {.vProd = 100, .vNF = 100},
           [](QByteArray xml) { return xml.replace("<CRT>1</CRT>", "<CRT>4</CRT>"); }};
    const QByteArray escrita = nota(961, c);
    ASSERT_TRUE(escrita.contains("<CRT>4</CRT>") && escrita.contains("<CSOSN>102</CSOSN>"));
    const Importada i = importar(escrita);
    const int id = scalar("SELECT NFE_ID FROM NOTA_FISCAL WHERE NFE_NNF = '000000961'").toInt();
    ASSERT_GT(id, 0) << i.mensagem.toStdString();
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', NFI_CRT, NFI_ICMS_CSOSN, COALESCE(NFI_ICMS_CST, '-')) FROM NOTA_FISCAL_ITEM "
                     "WHERE NFI_NFE_ID = :I",
                     {{"I", id}})
                  .toString(),
              "1|102|-");
    exec("UPDATE NOTA_FISCAL SET NFE_STATUS = 'F' WHERE NFE_ID = :I", {{"I", id}});
    auto c190 = DMPesquisaFiscal().GetSpedNFeC190(id);
    ASSERT_EQ(c190->recordCount(), 1);
    EXPECT_EQ(c190->value("CST").toString(), "090");
}

} // namespace importacao_totais
