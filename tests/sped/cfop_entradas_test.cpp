// A supplier's purchase through the import and the month's EFD: the EFD guide admits on an entry
// (IND_OPER 0) only CFOPs beginning with 1, 2 or 3, so a purchase whose supplier's CFOP has a
// correspondence is written with the buyer's CFOP, and one booked with the supplier's exit CFOP is
// refused, naming the note and the item, before the file is taken. A supplier made from a note is
// named in 0150 by its legal name.
#include "bloco0_fixture.h"
#include "escritor_verificacao.h"
#include "geracao_mes.h"

#include "app/config/dm_manutencao_configuracao.h"
#include "fiscal/forms/frm_cfop_correspondencia.h"
#include "fiscal/forms/frm_importacao_nfe.h"
#include "fiscal/importacao_nfe.h"
#include "fiscal/status_nf.h"
#include "registrations/parties/forms/frm_clifor_fornecedor.h"
#include "registrations/parties/forms/frm_participante_importacao.h"
#include "sped/geracao/cfop_entradas.h"
#include "sped/forms/frm_sped_fiscal.h"
#include "sped/geracao/geracao_efd.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlRecord>
#include <functional>

namespace cfop_entradas_test {

using zel::ui::BtnNo;
using zel::ui::BtnYes;

// A supplier's note to the company (11.111.111/0001-91) of March 2026, one item per CFOP given.
TNFe compra(int numero, const QString& emitente, const QStringList& cfops)
{
    TNFe n;
    n.Ide.modelo = 55;
    n.Ide.serie = 1;
    n.Ide.nNF = numero;
    n.Ide.dEmi = QDateTime(QDate(2026, 3, 10), QTime(9, 0));
    n.Ide.dSaiEnt = n.Ide.dEmi;
    n.Ide.tpNF = tnSaida;
    n.Ide.tpEmis = teNormal;
    n.Ide.finNFe = fnNormal;
    n.Emit.CNPJCPF = emitente;
    n.Emit.CRT = crtRegimeNormal;
    n.Dest.CNPJCPF = "11111111000191";
    for (int i = 0; i < cfops.size(); ++i) {
        auto& d = n.Det.Add();
        d.Prod.nItem = i + 1;
        d.Prod.cProd = QStringLiteral("F-%1").arg(i + 1);
        d.Prod.xProd = "Parafuso";
        d.Prod.CFOP = cfops[i];
        d.Prod.uCom = "UN";
        d.Prod.qCom = 1;
        d.Prod.vProd = 10;
        d.Imposto.ICMS.CST = cst00;
        d.Imposto.IPI.CST = ipi99;
        d.Imposto.PIS.CST = pis07;
        d.Imposto.COFINS.CST = cof07;
    }
    // The totals the layout's rule gives, as a genuine note carries them.
    n.Total.ICMSTot.vProd = 10.0 * cfops.size();
    n.Total.ICMSTot.vNF = n.Total.ICMSTot.vProd;
    return n;
}

class CfopEntradasTest : public SpedBloco0Test {
protected:
    void SetUp() override
    {
        SpedBloco0Test::SetUp();
        empresaCompleta();
        produtos();
        exec("INSERT INTO PARAMETRO_CFOP_CORRESPONDENCIA (PCC_ID, PCC_CFO_DE_ID, PCC_CFO_ATE_ID) VALUES (1, 5102, 1102)");
        exec("UPDATE IDENTIFICADOR SET VALOR = GREATEST(COALESCE(VALOR, 0), 100) "
             "WHERE ID IN ('GEN_NOTA_FISCAL_ID', 'GEN_NOTA_FISCAL_ITEM_ID')");
    }

    static zel::fiscal::TelasImportacao telas()
    {
        zel::fiscal::TelasImportacao t;
        t.InserirParticipante = [](const TNFe& n, TTipoEmissaoNF tipo) {
            return participantes::InserirParticipante(n.Emit, n.Dest, n.Retirada, n.Entrega, tipo, false);
        };
        t.Relacionar = [](zel::db::DataSet& lista, int participante) {
            for (lista.first(); !lista.eof(); lista.next()) {
                lista.edit();
                lista.setValue("CodigoProduto", 1);
                lista.setValue("Unidade", lista.value("UCom"));
                lista.post();
            }
            return zel::fiscal::GravarRelacionamento(lista, participante);
        };
        return t;
    }

    // Imports the note with the answers given, books it as "Integração NF-e" does, and answers its id.
    int importada(const TNFe& n, const QList<int>& respostas)
    {
        dialogs.clear();
        for (int r : respostas)
            dialogs.answer(r);
        EXPECT_EQ(zel::fiscal::ImportarNFe(QList<TNFe>{n}, telas()).size(), 1) << dialogs.lastText().toStdString();
        const QVariantMap p{{"N", QStringLiteral("%1").arg(n.Ide.nNF, 9, 10, QLatin1Char('0'))}};
        exec("UPDATE NOTA_FISCAL SET NFE_STATUS = 'F' WHERE NFE_NNF = :N", p);
        return scalar("SELECT NFE_ID FROM NOTA_FISCAL WHERE NFE_NNF = :N", p).toInt();
    }
    QString cfops(int nota)
    {
        return scalar("SELECT GROUP_CONCAT(NFI_CFOP ORDER BY NFI_NITEM SEPARATOR '|') FROM NOTA_FISCAL_ITEM "
                      "WHERE NFI_NFE_ID = :I",
                      {{"I", nota}})
            .toString();
    }
};

TEST_F(CfopEntradasTest, CompraSemCorrespondenciaRecusaOMesNomeandoNotaEItemEComElaOArquivoSaiComCFOPDeEntrada)
{
    // With a correspondence: no question, the buyer's CFOP on the item.
    const int comCorrespondencia = importada(compra(501, "11222333000181", {"5102"}), {BtnYes});
    EXPECT_EQ(dialogs.shown().front().text, "Todos os cadastros foram importados. Deseja importar a Nota Fiscal?");
    EXPECT_EQ(cfops(comCorrespondencia), "1102");
    // Without one: named, and the clerk goes on with the supplier's CFOP (no registration screen
    // here: the question is whether to go on).
    const int semCorrespondencia = importada(compra(502, "11222333000181", {"5102", "6102"}), {BtnYes, BtnYes});
    EXPECT_EQ(dialogs.shown().front().buttons, BtnYes | BtnNo);
    EXPECT_TRUE(dialogs.shown().front().text.contains("CFOP 6102: NF-e 000000502, item 2"))
        << dialogs.shown().front().text.toStdString();
    EXPECT_EQ(cfops(semCorrespondencia), "1102|6102");
    // A sale of the month keeps its exit CFOP and is not named.
    notaSped(900, "F", 1, 10, QDate(2026, 3, 11));
    itemSped(900, 900, 1, 1, "UN", 1, 10);

    const QStringList esperados = {"Nota 000000502, série 1, de 10/03/2026 (Cliente SP Ltda), item 2: CFOP 6102"};
    EXPECT_EQ(EntradasComCFOPDeSaida(marcoInicio(), marcoFim()), esperados);
    for (bool concomitante : {false, true}) {
        SCOPED_TRACE(concomitante);
        TGeracaoEFD g;
        g.Concomitante = concomitante;
        g.VorqSPEDFiscal().SetPath(dir->path() + "/");
        g.VorqSPEDFiscal().SetArquivo("recusado.txt");
        g.AtualizaPeriodo(2026, 3);
        const std::function<void(TGeracaoEFD&)> blocos[] = {[](TGeracaoEFD& e) { e.Bloco0(); },
                                                            [](TGeracaoEFD& e) { e.BlocoC(); }};
        for (const auto& bloco : blocos) {
            try {
                bloco(g);
                ADD_FAILURE() << "not refused";
            } catch (const std::invalid_argument& e) {
                EXPECT_EQ(QString::fromUtf8(e.what()), MsgEntradasComCFOPDeSaida(esperados));
            }
        }
        EXPECT_FALSE(QFile::exists(dir->file("recusado.txt")));
    }

    // The correspondence registered and the item corrected: the month's file is written, and every
    // entry's CFOP in C170 and C190 begins with 1, 2 or 3.
    exec("UPDATE NOTA_FISCAL_ITEM SET NFI_CFOP = 2102 WHERE NFI_NFE_ID = :I AND NFI_NITEM = 2", {{"I", semCorrespondencia}});
    TGeracaoEFD g;
    const QStringList linhas = efd_teste::LinhasEFD(efd_teste::GerarMes(g, dir->path(), "mes.txt", 2026, 3));
    int entradas = 0, itensDeEntrada = 0;
    bool entrada = false;
    for (const QString& l : linhas) {
        const QStringList c = l.split('|');
        if (c.size() < 3)
            continue;
        if (c[1] == "C100") {
            entrada = c[2] == "0";
            entradas += entrada;
        } else if (entrada && (c[1] == "C170" || c[1] == "C190")) {
            ++itensDeEntrada;
            const QString cfop = c[1] == "C170" ? c[11] : c[3];
            EXPECT_TRUE(QString("123").contains(cfop.left(1))) << l.toStdString();
        }
    }
    EXPECT_EQ(entradas, 2);
    EXPECT_EQ(itensDeEntrada, 3 + 3);   // C170: one per item; C190: one per CFOP and situation
    EXPECT_EQ(linhas.filter(QRegularExpression("^\\|C1[79]0\\|.*\\|[1-3]102\\|")).size(), itensDeEntrada);
}

// The rows a statement reads, one line each, "column=value" without the columns named.
QString linhasSem(const QString& sql, const QVariantMap& p, const QStringList& fora)
{
    zel::db::Query q(sql);
    q.bindAll(p);
    q.exec();
    QStringList r;
    while (q.next()) {
        const QSqlRecord rec = q.record();
        QStringList c;
        for (int i = 0; i < rec.count(); ++i)
            if (!fora.contains(rec.fieldName(i), Qt::CaseInsensitive))
                c << rec.fieldName(i) + QLatin1Char('=') + rec.value(i).toString();
        r << c.join(QLatin1Char(','));
    }
    return r.join(QLatin1Char('\n'));
}

// A purchase imported with "Não" to the CFOP question (kept at the supplier's 5102 and 6102) and
// booked, as earlier versions did, makes the month's EFD refuse; the refusal offers the way out:
// the correspondence screen for each CFOP, then the items taken to the entry CFOP, the change in the
// note's history and nothing else of the note changed (its row, written totals, items, stock). The
// month is then written with the items under 1102 and 2102 at their amounts, and passes its checks.
TEST_F(CfopEntradasTest, CompraEscrituradaComOCFOPDoFornecedorELevadaAoCFOPDeEntradaPelaRecusaDoMes)
{
    exec("DELETE FROM PARAMETRO_CFOP_CORRESPONDENCIA");
    exec("INSERT INTO CFOP (CFO_ID, CFO_DESCRICAO) VALUES (2102, 'Compra de outro estado')");
    TNFe n = compra(503, "11222333000181", {"5102", "6102"});
    n.Det[1].Prod.vProd = 25;
    n.Total.ICMSTot.vProd = n.Total.ICMSTot.vNF = 35;
    dialogs.clear();
    dialogs.answer(BtnNo);    // the CFOP question: import with the supplier's CFOP
    dialogs.answer(BtnYes);   // "Deseja importar a Nota Fiscal?"
    zel::fiscal::TelasImportacao t = telas();
    t.CadastrarCorrespondenciaCFOP = TelasImportacaoPadrao(nullptr).CadastrarCorrespondenciaCFOP;
    ASSERT_EQ(zel::fiscal::ImportarNFe(QList<TNFe>{n}, t).size(), 1) << dialogs.lastText().toStdString();
    EXPECT_EQ(dialogs.shown().front().buttons, BtnYes | BtnNo | zel::ui::BtnCancel);
    const int nota = scalar("SELECT NFE_ID FROM NOTA_FISCAL WHERE NFE_NNF = '000000503'").toInt();
    zel::fiscal::AtualizarStatusNFeFaturada(nota, QString());
    EXPECT_EQ(cfops(nota), "5102|6102");
    const QVariantMap p{{"I", nota}};
    const auto retrato = [&] {
        return QStringList{
            linhasSem("SELECT * FROM NOTA_FISCAL WHERE NFE_ID = :I", p, {"NFE_CFOP"}),
            linhasSem("SELECT * FROM NOTA_FISCAL_ITEM WHERE NFI_NFE_ID = :I ORDER BY NFI_ID", p, {"NFI_CFOP"}),
            linhasSem("SELECT * FROM estoque_movimento WHERE ETM_NFE_ID = :I ORDER BY id", p, {}),
            linhasSem("SELECT * FROM contas_pagar_receber WHERE CPR_NFE_ID = :I ORDER BY id", p, {})};
    };
    const QStringList antes = retrato();
    ASSERT_FALSE(antes[2].isEmpty()) << "the booking posted its stock";

    const auto hoje = TfrmSPEDFiscal::Hoje();
    const auto escolher = TfrmSPEDFiscal::EscolherArquivo();
    const auto cadastro = ExibirCadastroCorrespondenciaCFOP();
    TfrmSPEDFiscal::Hoje() = [] { return QDate(2026, 4, 20); };
    QString arquivo = dir->file("recusado.txt");
    TfrmSPEDFiscal::EscolherArquivo() = [&](QWidget*, const QString&, const QString&) { return arquivo; };
    QList<int> abertas;
    ExibirCadastroCorrespondenciaCFOP() = [&](QDialog& d) {
        auto& f = dynamic_cast<TfrmManutencaoConfiguracaoCFOPCorrespondencia&>(d);
        const int de = f.DsPrincipal->value("PCC_CFO_DE_ID").toInt();
        abertas << de;
        f.DsPrincipal->setValue("PCC_CFO_ATE_ID", de - 4000);
        f.Salvar();
    };
    struct Repor {
        std::function<void()> f;
        ~Repor() { f(); }
    } repor{[&] {
        TfrmSPEDFiscal::Hoje() = hoje;
        TfrmSPEDFiscal::EscolherArquivo() = escolher;
        ExibirCadastroCorrespondenciaCFOP() = cadastro;
        DestruirDMManutencaoConfiguracao();
    }};

    TfrmSPEDFiscal tela;
    tela.show();
    ASSERT_EQ(tela.cbMes->currentText(), "Março");
    dialogs.clear();
    dialogs.answer(BtnYes);
    tela.btnB_Completo->click();
    ASSERT_EQ(dialogs.shown().size(), 2u) << dialogs.lastText().toStdString();
    const QString pergunta = dialogs.shown()[0].text;
    EXPECT_TRUE(pergunta.startsWith(MsgEntradasComCFOPDeSaida(
        {"Nota 000000503, série 1, de 10/03/2026 (Cliente SP Ltda), item 1: CFOP 5102",
         "Nota 000000503, série 1, de 10/03/2026 (Cliente SP Ltda), item 2: CFOP 6102"})))
        << pergunta.toStdString();
    EXPECT_TRUE(pergunta.contains("para a entrada; sem ela, o item fica com o CFOP de saída:\r"
                                  "CFOP 5102: Nota 000000503, item 1\rCFOP 6102: Nota 000000503, item 2\r\r"
                                  "Deseja cadastrar a correspondência agora?"))
        << pergunta.toStdString();
    EXPECT_EQ(abertas, (QList<int>{5102, 6102}));
    EXPECT_EQ(dialogs.lastText(), "Itens levados ao CFOP de entrada da CFOP Correspondência:\r"
                                  "Nota 000000503, item 1: CFOP 5102 para 1102\r"
                                  "Nota 000000503, item 2: CFOP 6102 para 2102");
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_EQ(cfops(nota), "1102|2102");
    EXPECT_EQ(scalar("SELECT NFE_CFOP FROM NOTA_FISCAL WHERE NFE_ID = :I", p).toInt(), 2102);
    EXPECT_EQ(retrato(), antes);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL_HISTORICO WHERE NFH_NFE_ID = :I", p).toInt(), 3);

    // Pressed again: the whole month, its entry at the buyer's CFOPs and the supplier's amounts.
    arquivo = dir->file("mes.txt");
    dialogs.clear();
    tela.btnB_Completo->click();
    ASSERT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray mes = f.readAll();
    EXPECT_EQ(efd_teste::VerificaEstruturaEFD(mes), QStringList());
    const QStringList l = efd_teste::LinhasEFD(mes);
    const QStringList c100 = l.filter(QRegularExpression("^\\|C100\\|0\\|"));
    ASSERT_EQ(c100.size(), 1) << l.join('\n').toStdString();
    EXPECT_EQ(efd_teste::CamposEFD(c100[0]).value(11), "35,00") << c100[0].toStdString();   // VL_DOC
    QStringList itens;
    for (const QString& i : l.filter(QRegularExpression("^\\|C170\\|"))) {
        const QStringList c = efd_teste::CamposEFD(i);
        itens << c.value(10) + QLatin1Char(' ') + c.value(6);   // CFOP, VL_ITEM
    }
    EXPECT_EQ(itens, (QStringList{"1102 10,00", "2102 25,00"}));
    QStringList resumos;
    for (const QString& i : l.filter(QRegularExpression("^\\|C190\\|"))) {
        const QStringList c = efd_teste::CamposEFD(i);
        resumos << c.value(2) + QLatin1Char(' ') + c.value(4);   // CFOP, VL_OPR
    }
    EXPECT_EQ(resumos, (QStringList{"1102 10,00", "2102 25,00"}));
}

// A supplier made from its note (the registration dialog saved as it opens) is named in 0150 by the
// note's legal name, with or without a trade name in the note.
TEST_F(CfopEntradasTest, FornecedorFeitoDaNotaTemNoRegistro0150ARazaoSocial)
{
    const auto antigo = participantes::ExibirDialogoImportacao();
    participantes::ExibirDialogoImportacao() = [](QDialog& d) {
        auto& dlg = dynamic_cast<TFrm_ClieFor_Update_Fornecedor&>(d);
        dlg.FormShow();
        dlg.CB_IndicadorIE->setCurrentIndex(2);
        dlg.Btn_SalvarClick();
    };
    const struct {
        const char* documento;
        int numero;
        const char* fantasia;
    } casos[] = {{"44555666000181", 601, "Parafusos Silva"}, {"45723174000110", 602, ""}};
    for (const auto& c : casos) {
        TNFe n = compra(c.numero, c.documento, {"5102"});
        n.Emit.xNome = QStringLiteral("Razão %1 Comércio Ltda").arg(c.numero);
        n.Emit.xFant = c.fantasia;
        n.Emit.EnderEmit.xLgr = "Rua das Flores";
        n.Emit.EnderEmit.nro = "12";
        n.Emit.EnderEmit.cMun = 3509502;
        n.Emit.EnderEmit.cPais = 1058;
        importada(n, {BtnYes});
    }
    participantes::ExibirDialogoImportacao() = antigo;

    TGeracaoEFD g;
    const QStringList l = efd_teste::LinhasEFD(efd_teste::GerarMes(g, dir->path(), "nomes.txt", 2026, 3));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        const QStringList r = l.filter(QStringLiteral("|%1|").arg(c.documento));
        ASSERT_EQ(r.size(), 1) << l.join('\n').toStdString();
        EXPECT_EQ(r[0].split('|').value(3), QStringLiteral("Razão %1 Comércio Ltda").arg(c.numero));
    }
}

// A supplier's note carries the supplier's exit IPI situations; the guide takes on an entry the
// entry codes (00 to 49) alone, and the item's IPI situation only from an IPI taxpayer (0000's
// IND_ATIV 0). The buyer's code is the exit code's entry twin, in C170 and in E510 alike, where
// a twin and an entry code already kept make one line.
TEST_F(CfopEntradasTest, SituacaoDoIPINaEntradaEADoCompradorESoDoContribuinte)
{
    const struct {
        TdcCstIpi fornecedor;
        const char* comprador;
    } itens[] = {{ipi50, "00"}, {ipi51, "01"}, {ipi52, "02"}, {ipi53, "03"}, {ipi54, "04"},
                 {ipi55, "05"}, {ipi99, "49"}, {ipi00, "00"}, {ipi49, "49"}};
    // One item more, without the IPI group: it has no IPI situation at all.
    TNFe n = compra(701, "11222333000181", QStringList(int(std::size(itens)) + 1, QStringLiteral("5102")));
    for (int i = 0; i < int(std::size(itens)); ++i) {
        n.Det[i].Imposto.IPI.cEnq = "999";
        n.Det[i].Imposto.IPI.CST = itens[i].fornecedor;
    }
    n.Det[int(std::size(itens))].Imposto.IPI = TIPI();
    importada(n, {BtnYes});
    for (const int atividade : {0, 1}) {
        SCOPED_TRACE(atividade);
        TGeracaoEFD g;
        g.Opcoes.Atividade = atividade;
        const QStringList l = efd_teste::LinhasEFD(
            efd_teste::GerarMes(g, dir->path(), QStringLiteral("ipi%1.txt").arg(atividade), 2026, 3));
        const QStringList c170 = l.filter(QRegularExpression("^\\|C170\\|"));
        ASSERT_EQ(c170.size(), int(std::size(itens)) + 1) << l.join('\n').toStdString();
        for (int i = 0; i < c170.size(); ++i)
            EXPECT_EQ(c170[i].split('|').value(20),
                      atividade == 0 && i < int(std::size(itens)) ? QLatin1String(itens[i].comprador) : QString())
                << c170[i].toStdString();
        const QStringList e510 = l.filter(QRegularExpression("^\\|E510\\|"));
        if (atividade == 0)
            EXPECT_EQ(e510, (QStringList{"|E510|1102|00|20,00|0,00|0,00|", "|E510|1102|01|10,00|0,00|0,00|",
                                         "|E510|1102|02|10,00|0,00|0,00|", "|E510|1102|03|10,00|0,00|0,00|",
                                         "|E510|1102|04|10,00|0,00|0,00|", "|E510|1102|05|10,00|0,00|0,00|",
                                         "|E510|1102|49|20,00|0,00|0,00|"}));
        else
            EXPECT_TRUE(e510.isEmpty());
    }
}

// Entries are written from the company's view: the base, rate and tax of a tax whose credit it does
// not take are left out. A company under the normal regime keeps its purchase's ICMS (one summary
// per rate) as its credit; under the Simples Nacional (CRT 1) the taxed purchase is 90, the
// guide's situation of a taxed entry without credit, with no ICMS base, rate or tax (one summary
// for its situation and CFOP, adding up to the note), and the month no credit.
TEST_F(CfopEntradasTest, EntradaSemCreditoNoSimplesNacional)
{
    TNFe n = compra(801, "11222333000181", {"5102", "5102"});
    const double aliquotas[] = {18, 12};
    for (int i = 0; i < 2; ++i) {
        TICMS& m = n.Det[i].Imposto.ICMS;
        m.vBC = 10;
        m.pICMS = aliquotas[i];
        m.vICMS = aliquotas[i] / 10;
    }
    n.Total.ICMSTot.vBC = 20;
    n.Total.ICMSTot.vICMS = 3;
    importada(n, {BtnYes});
    const struct {
        int crt;
        QStringList c190;
        const char* creditos;
    } casos[] = {{3,
                  {"|C190|000|1102|12,00|10,00|10,00|1,20|0,00|0,00|0,00|0,00||",
                   "|C190|000|1102|18,00|10,00|10,00|1,80|0,00|0,00|0,00|0,00||"},
                  "3,00"},
                 {1, {"|C190|090|1102|0,00|20,00|0,00|0,00|0,00|0,00|0,00|0,00||"}, "0,00"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.crt);
        exec("UPDATE empresa SET EMP_CRT = :C", {{"C", c.crt}});
        TGeracaoEFD g;
        const QStringList l = efd_teste::LinhasEFD(
            efd_teste::GerarMes(g, dir->path(), QStringLiteral("crt%1.txt").arg(c.crt), 2026, 3));
        EXPECT_EQ(l.filter(QRegularExpression("^\\|C190\\|")), c.c190);
        const QStringList c100 = l.filter(QRegularExpression("^\\|C100\\|"));
        ASSERT_EQ(c100.size(), 1);
        EXPECT_EQ(c100[0].split('|').value(22), c.crt == 1 ? "0,00" : "3,00") << c100[0].toStdString();
        for (const QString& i : l.filter(QRegularExpression("^\\|C170\\|"))) {
            EXPECT_EQ(i.split('|').value(10), c.crt == 1 ? "090" : "000") << i.toStdString();
            EXPECT_EQ(i.split('|').value(15), c.crt == 1 ? "0,00" : i.split('|').value(14) == "18,00" ? "1,80" : "1,20")
                << i.toStdString();
        }
        EXPECT_EQ(l.filter(QRegularExpression("^\\|E110\\|")).value(0).split('|').value(6), c.creditos);
    }
}

} // namespace cfop_entradas_test
