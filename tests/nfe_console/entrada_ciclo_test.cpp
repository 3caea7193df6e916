// The inbound-document tool's cycle against the local stand-in of the tax authority: summaries
// fetched by NSU and stored, the recipient's confirmation sent, the complete notes picked up.
#include "entrada_fixture.h"

#include "fiscal_toolkit/layout/conversao.h"
#include "nfe_services/notas_fiscais.h"

#include <QFileInfo>

using namespace entradatest;
using zeltest::DocZip;
using zeltest::RetDistDFeInt;

namespace {

const QString kDist = QStringLiteral("NFeDistribuicaoDFe");
const QString kEvento = QStringLiteral("RecepcaoEvento");
const QString kResumo = QStringLiteral("resNFe_v1.01.xsd");

QString Resumos(int cStat, const QStringList& docs, const QString& ultNSU = QStringLiteral("000000000000010"))
{
    return RetDistDFeInt(cStat, QStringLiteral("Documento(s) localizado(s)"), docs, ultNSU);
}

} // namespace

TEST_F(EntradaTest, Distribuicao138ComTresResumosGravaTresLinhasEGuardaOUltimoNSU)
{
    const QString a = Chave(1, 1234), b = Chave(2, 55), c = Chave(1, 999999999);
    Responder(kDist, {Resumos(138, {DocZip("000000000000005", kResumo, ResNFe(a)), DocZip("000000000000006", kResumo, ResNFe(b)),
                                    DocZip("000000000000007", kResumo, ResNFe(c, QStringLiteral("ÁGUA & CIA")))},
                              "000000000000007")});
    dm->ConsultarSefaz();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Consulta terminada!")});

    // What the authority received: the company's CNPJ from the certificate, SP, after NSU 0.
    const auto r = stub->recebidos(kDist);
    ASSERT_EQ(r.size(), 1);
    EXPECT_TRUE(r[0].dados.contains("<cUFAutor>35</cUFAutor>")) << r[0].dados.toStdString();
    EXPECT_TRUE(r[0].dados.contains("<CNPJ>11222333000181</CNPJ>"));
    EXPECT_TRUE(r[0].dados.contains("<ultNSU>000000000000000</ultNSU>") || r[0].dados.contains("<ultNSU>0</ultNSU>"));
    EXPECT_TRUE(stub->problemas().isEmpty()) << stub->problemas().join('\n').toStdString();

    zel::db::Query q(QStringLiteral("SELECT idDFe, xNumeroNFe, xSerie, chNFe, CNPJCPF, xNome, IE, dhEmi, tpNF, vNF, digVal, "
                                    "dhRecbto, nProt, cSitNFe, NSU, NFe, DFe FROM xmlnfe ORDER BY idDFe"));
    q.exec();
    struct Esperado { int id; QString numero, serie, chave; qlonglong nsu; QString nome; };
    const Esperado esperados[] = {{1, "000001234", "001", a, 5, "FORNECEDOR LTDA"},
                                  {2, "000000055", "002", b, 6, "FORNECEDOR LTDA"},
                                  {3, "999999999", "001", c, 7, "ÁGUA & CIA"}};
    for (const Esperado& e : esperados) {
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), e.id);
        EXPECT_EQ(q.value(1).toString(), e.numero);
        EXPECT_EQ(q.value(2).toString(), e.serie);
        EXPECT_EQ(q.value(3).toString(), e.chave);
        EXPECT_EQ(q.value(4).toString(), "11444777000161");
        EXPECT_EQ(q.value(5).toString(), e.nome);
        EXPECT_EQ(q.value(6).toString(), "123456789");
        EXPECT_EQ(q.value(7).toDate(), QDate(2026, 3, 10));
        EXPECT_EQ(q.value(8).toInt(), 1);
        EXPECT_DOUBLE_EQ(q.value(9).toDouble(), 1234.56);
        EXPECT_EQ(q.value(10).toString(), "abcdefghijklmnopqrstuvwxyz0=");
        EXPECT_EQ(q.value(11).toDateTime().date(), QDate(2026, 3, 10));
        EXPECT_EQ(q.value(12).toString(), "135260000000001");
        EXPECT_EQ(q.value(13).toInt(), 1);
        EXPECT_EQ(q.value(14).toLongLong(), e.nsu);
        EXPECT_EQ(q.value(15).toString(), "F");
        EXPECT_EQ(q.value(16).toString(), "F");
    }
    EXPECT_FALSE(q.next());
    EXPECT_EQ(Scalar("SELECT ultNSU FROM xmlcfg").toLongLong(), 7);
    EXPECT_EQ(Scalar("SELECT idDFeAutoInc FROM xmlcfg").toInt(), 3);
    EXPECT_EQ(dm->XmlCfg.field("ultNSU").asInteger(), 7);

    // The next query starts after NSU 7. A summary already stored is not stored again but still
    // moves the counter; a complete note is left to the component's folder, and the next query
    // starts after it: after the answer's ultNSU.
    mensagens.clear();
    dialogs.clear();
    Responder(kDist, {Resumos(138, {DocZip("000000000000008", kResumo, ResNFe(b)),
                                    DocZip("000000000000009", "procNFe_v4.00.xsd", ProcNFe(b, kCNPJ))},
                              "000000000000009")});
    dm->ConsultarSefaz();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
    ASSERT_EQ(stub->recebidos(kDist).size(), 2);
    EXPECT_TRUE(stub->recebidos(kDist)[1].dados.contains("<ultNSU>000000000000007</ultNSU>"))
        << stub->recebidos(kDist)[1].dados.toStdString();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM xmlnfe").toInt(), 3);
    EXPECT_EQ(Scalar("SELECT ultNSU FROM xmlcfg").toLongLong(), 9);
    EXPECT_EQ(Scalar("SELECT idDFeAutoInc FROM xmlcfg").toInt(), 4);
    EXPECT_TRUE(QFileInfo::exists(dm->GetPathXMLNFe(QDate(2026, 3, 10), b)))
        << ArquivosSob(dir->path(), "*.xml").join('\n').toStdString();
}

TEST_F(EntradaTest, Distribuicao137DizQueNadaFoiConsultadoERecusaVaiParaAsMensagens)
{
    Responder(kDist, {RetDistDFeInt(137, QStringLiteral("Nenhum documento localizado"))});
    dm->ConsultarSefaz();
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Nenhuma XML de NFe consultada!")});
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM xmlnfe").toInt(), 0);
    EXPECT_EQ(Scalar("SELECT ultNSU FROM xmlcfg").toLongLong(), 0);

    // Any other status: the authority's reason goes to the list, nothing changes.
    mensagens.clear();
    Responder(kDist, {RetDistDFeInt(656, QStringLiteral("Rejeição: Consumo Indevido"))});
    dm->ConsultarSefaz();
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].contains("Consumo Indevido")) << mensagens[0].toStdString();
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM xmlnfe").toInt(), 0);
}

TEST_F(EntradaTest, ResumoComChaveInvalidaNaoEGravadoMasONSUAvanca)
{
    const QString boa = Chave(1, 30);
    Responder(kDist, {Resumos(138, {DocZip("11", kResumo, ResNFe(boa + "9")), DocZip("12", kResumo, ResNFe(boa))})});
    dm->ConsultarSefaz();
    EXPECT_EQ(mensagens, QStringList{"Chave \"" + boa + "9\" inválida."});
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM xmlnfe").toInt(), 1);
    EXPECT_EQ(Scalar("SELECT chNFe FROM xmlnfe").toString(), boa);
    EXPECT_EQ(Scalar("SELECT ultNSU FROM xmlcfg").toLongLong(), 12);

    // A counter typed back below the stored ids does not make the next summary collide.
    zel::db::Query::execute("UPDATE xmlcfg SET idDFeAutoInc = 0");
    mensagens.clear();
    Responder(kDist, {Resumos(138, {DocZip("13", kResumo, ResNFe(Chave(1, 31)))})});
    dm->ConsultarSefaz();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM xmlnfe").toInt(), 2);
    EXPECT_EQ(Scalar("SELECT MAX(idDFe) FROM xmlnfe").toInt(), 3);
}

// Each answer of the distribution is taken as written, documents of every kind and form, or a
// document is refused by its NSU: the others of the answer are booked all the same, and the next
// query continues after the answer's ultNSU, or right before the first document refused.
TEST_F(EntradaTest, CadaRespostaDaDistribuicaoGravaOQueTrazEContinuaSemPularNemRepetir)
{
    // A key and a CNPJ with letters in the CNPJ's first twelve places (check digit over the
    // characters' codes less 48, as the layout counts them).
    QString alfa = QStringLiteral("352603") + QStringLiteral("12ABC34501DE35") + QStringLiteral("550010000000771") +
                   QStringLiteral("12345678");
    int soma = 0, peso = 2;
    for (int i = alfa.size() - 1; i >= 0; --i) {
        soma += (alfa[i].unicode() - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    alfa += QString::number(soma % 11 < 2 ? 0 : 11 - soma % 11);
    const QByteArray resAlfa = ResNFe(alfa).replace("<CNPJ>11444777000161</CNPJ>", "<CNPJ>12ABC34501DE35</CNPJ>");
    // The issue written near midnight with another offset: its date is the one written.
    const QString cpf = Chave(1, 78);
    const QByteArray resCPF = ResNFe(cpf)
                                  .replace("<CNPJ>11444777000161</CNPJ>", "<CPF>12345678909</CPF>")
                                  .replace("2026-03-10T10:00:00-03:00", "2026-03-31T23:30:00-02:00");
    const QByteArray evento =
        "<resEvento versao=\"1.01\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><cOrgao>91</cOrgao>"
        "<CNPJ>11444777000161</CNPJ><chNFe>" + Chave(1, 70).toLatin1() + "</chNFe><dhEvento>2026-03-10T10:00:00-03:00"
        "</dhEvento><tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento><xEvento>Cancelamento</xEvento>"
        "<dhRecbto>2026-03-10T10:00:01-03:00</dhRecbto><nProt>135260000000009</nProt></resEvento>";
    const auto docZipBruto = [](const QString& nsu, const QByteArray& gzip) {
        return QStringLiteral("<docZip NSU=\"%1\" schema=\"resNFe_v1.01.xsd\">%2</docZip>")
            .arg(nsu, QString::fromLatin1(gzip.toBase64()));
    };
    const QByteArray dois = zeltest::GzipTeste(resAlfa.left(60)) + zeltest::GzipTeste(resAlfa.mid(60));
    const QByteArray cortado = zeltest::GzipTeste(ResNFe(Chave(1, 73))).chopped(6);
    const QString a = Chave(1, 71), b = Chave(1, 72), c = Chave(1, 74), d = Chave(1, 75);
    // A row booked: key, issuer and issue date as the summary wrote them.
    const auto linha = [](const QString& chave, const QString& emitente = QStringLiteral("11444777000161"),
                          const QString& emissao = QStringLiteral("2026-03-10")) {
        return chave + QLatin1Char(' ') + emitente + QLatin1Char(' ') + emissao;
    };
    const struct {
        const char* caso;
        QStringList docs;
        QString ultNSU;         // the answer's
        QStringList gravadas;   // rows booked, in order
        qlonglong continuar;    // the ultNSU the next query sends
        QString recusa;         // empty: "Consulta terminada!"
    } casos[] = {
        {"só eventos, com lacuna", {DocZip("000000000000021", "resEvento_1.01.xsd", evento),
                                    DocZip("000000000000023", "resEvento_1.01.xsd", evento)},
         "000000000000025", {}, 25, {}},
        {"gzip de dois membros, letras no CNPJ, CPF, outra versão",
         {docZipBruto("000000000000031", dois), DocZip("000000000000032", "resNFe_v1.00.xsd", resCPF),
          DocZip("000000000000033", "resEvento_1.01.xsd", evento)},
         "000000000000034", {linha(alfa, "12ABC34501DE35"), linha(cpf, "12345678909", "2026-03-31")}, 34, {}},
        {"Base64 inválido no meio", {DocZip("000000000000041", kResumo, ResNFe(a)),
                                     QStringLiteral("<docZip NSU=\"000000000000042\" schema=\"resNFe_v1.01.xsd\">"
                                                    "H4sI*n\u00e3o</docZip>"),
                                     DocZip("000000000000043", kResumo, ResNFe(b))},
         "000000000000043", {linha(a), linha(b)}, 41, QStringLiteral("Documento NSU 000000000000042")},
        {"gzip cortado primeiro",
         {docZipBruto("000000000000051", cortado), DocZip("000000000000052", kResumo, ResNFe(c))},
         "000000000000052", {linha(c)}, 50, QStringLiteral("Documento NSU 000000000000051")},
        {"compactação inválida no fim",
         {DocZip("000000000000061", kResumo, ResNFe(d)), DocZip("000000000000062", "resEvento_1.01.xsd", evento),
          docZipBruto("000000000000063", QByteArray::fromHex("1f8b08000000000000ff") + "lixo")},
         "000000000000063", {linha(d)}, 62, QStringLiteral("Documento NSU 000000000000063")},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        zel::db::Query::execute("DELETE FROM xmlnfe");
        zel::db::Query::execute("UPDATE xmlcfg SET ultNSU = 0, idDFeAutoInc = 0");
        dm->XmlCfg.refresh();
        mensagens.clear();
        dialogs.clear();
        Responder(kDist, {Resumos(138, k.docs, k.ultNSU)});
        dm->ConsultarSefaz();
        QStringList gravadas;
        zel::db::Query q(QStringLiteral("SELECT CONCAT(chNFe, ' ', CNPJCPF, ' ', dhEmi) FROM xmlnfe ORDER BY idDFe"));
        q.exec();
        while (q.next())
            gravadas << q.value(0).toString();
        EXPECT_EQ(gravadas, k.gravadas);
        EXPECT_EQ(Scalar("SELECT ultNSU FROM xmlcfg").toLongLong(), k.continuar);
        if (k.recusa.isEmpty()) {
            EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
            EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Consulta terminada!")});
        } else {
            EXPECT_TRUE(dialogs.shown().empty());
            ASSERT_EQ(mensagens.size(), 1);
            EXPECT_TRUE(mensagens[0].contains(k.recusa)) << mensagens[0].toStdString();
        }
    }
    EXPECT_TRUE(stub->problemas().isEmpty()) << stub->problemas().join('\n').toStdString();
}

TEST_F(EntradaTest, ManifestoMarcaSoONotaComEventoRegistrado)
{
    const QString a = Chave(1, 10), b = Chave(1, 11);
    Responder(kDist, {Resumos(138, {DocZip("1", kResumo, ResNFe(a)), DocZip("2", kResumo, ResNFe(b))})});
    dm->ConsultarSefaz();
    ASSERT_EQ(Scalar("SELECT COUNT(*) FROM xmlnfe").toInt(), 2);
    stub->roteiro(kEvento,
                  {[&](const zeltest::SefazStub::Recebido&) {
                       return zeltest::RetEnvEvento(128, QStringLiteral("Lote de evento processado"),
                                                    {zeltest::RetEvento(a, 210200, 1, 135, QStringLiteral("Evento registrado"),
                                                                        QStringLiteral("891260000000001"))});
                   },
                   [&](const zeltest::SefazStub::Recebido&) {
                       return zeltest::RetEnvEvento(128, QStringLiteral("Lote de evento processado"),
                                                    {zeltest::RetEvento(b, 210200, 1, 596,
                                                                        QStringLiteral("Rejeição: Evento apresentado fora do prazo"),
                                                                        QString())});
                   }});
    dm->XmlDfe.open();
    dm->ManifestarNotas();
    const auto r = stub->recebidos(kEvento);
    ASSERT_EQ(r.size(), 2);
    // One confirmation per note, signed, the row id as batch number, from the certificate's CNPJ.
    EXPECT_TRUE(r[0].dados.contains("<idLote>1</idLote>")) << r[0].dados.toStdString();
    EXPECT_TRUE(r[0].dados.contains("<tpEvento>210200</tpEvento>"));
    EXPECT_TRUE(r[0].dados.contains("<cOrgao>91</cOrgao>"));
    EXPECT_TRUE(r[0].dados.contains("<CNPJ>11222333000181</CNPJ>"));
    EXPECT_TRUE(r[0].dados.contains(a.toLatin1()));
    EXPECT_EQ(r[0].assinaturasValidas, 1);
    EXPECT_TRUE(r[1].dados.contains("<idLote>2</idLote>"));
    EXPECT_TRUE(stub->problemas().isEmpty()) << stub->problemas().join('\n').toStdString();

    EXPECT_EQ(Scalar("SELECT DFe FROM xmlnfe WHERE idDFe = 1").toString(), "T");
    EXPECT_EQ(Scalar("SELECT DFe FROM xmlnfe WHERE idDFe = 2").toString(), "F");
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Erro ao manifestar a nota: ") + b +
                                     QStringLiteral(", 596 - Rejeição: Evento apresentado fora do prazo")});

    // A second run sends only what is still pending.
    mensagens.clear();
    dm->XmlDfe.refresh();
    dm->ManifestarNotas();
    ASSERT_EQ(stub->recebidos(kEvento).size(), 3);
    EXPECT_TRUE(stub->recebidos(kEvento)[2].dados.contains(b.toLatin1()));
}

TEST_F(EntradaTest, AtualizarListaMarcaAsNotasBaixadasGeraPDFEAfastaAsDeTransporte)
{
    const QString nossa = Chave(1, 20), transporte = Chave(1, 21), pendente = Chave(1, 22);
    Responder(kDist, {Resumos(138, {DocZip("1", kResumo, ResNFe(nossa)), DocZip("2", kResumo, ResNFe(transporte)),
                                    DocZip("3", kResumo, ResNFe(pendente)),
                                    DocZip("4", "procNFe_v4.00.xsd", ProcNFe(nossa, kCNPJ)),
                                    DocZip("5", "procNFe_v4.00.xsd", ProcNFe(transporte, "99888777000100"))})});
    dm->ConsultarSefaz();
    ASSERT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
    const QDate emi(2026, 3, 10);
    ASSERT_TRUE(QFileInfo::exists(dm->GetPathXMLNFe(emi, nossa)));
    // The suppliers' documents are the user's alone.
    for (const QString& a : ArquivosSob(dir->file("Documentos"), "*.xml"))
        EXPECT_EQ(QFile::permissions(a) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions())
            << a.toStdString();

    dm->AtualizarLista();
    EXPECT_EQ(Scalar("SELECT CONCAT(NFe, DFe) FROM xmlnfe WHERE idDFe = 1").toString(), "TT");
    EXPECT_EQ(Scalar("SELECT CONCAT(NFe, DFe) FROM xmlnfe WHERE idDFe = 2").toString(), "TT");
    EXPECT_EQ(Scalar("SELECT CONCAT(NFe, DFe) FROM xmlnfe WHERE idDFe = 3").toString(), "FF");
    // The company's own note gets its PDF; the carrier's note is moved aside and gets none.
    EXPECT_TRUE(QFileInfo::exists(dm->GetPathPDFNFe(emi, nossa))) << ArquivosSob(dir->path(), "*.pdf").join('\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(dm->GetPathXMLNFe(emi, transporte)));
    EXPECT_TRUE(QFileInfo::exists(dm->GetPathXMLNFe(emi, transporte).replace("-nfe.xml", "-nfe-transp.xml")));
    EXPECT_FALSE(QFileInfo::exists(dm->GetPathPDFNFe(emi, transporte)));
    EXPECT_EQ(ArquivosSob(dir->path(), "*.pdf").size(), 1);
    EXPECT_TRUE(dm->GetPathPDFNFe(emi, nossa).endsWith("/Documentos/PDF/202603/" + nossa + "-nfe.pdf"))
        << dm->GetPathPDFNFe(emi, nossa).toStdString();
    EXPECT_TRUE(dm->GetPathXMLNFe(emi, nossa).endsWith("/Documentos/Download/202603/Down/" + nossa + "-nfe.xml"));

    // The downloaded list: by month, by number (zero-filled), and "Gerar PDFs" remakes a PDF
    // that went missing.
    dm->PesquisarBaixados(0, QDate(2026, 3, 1), QDate(2026, 3, 31));
    EXPECT_EQ(dm->XmlNfe.recordCount(), 2);
    dm->PesquisarBaixados(0, QDate(2026, 4, 1), QDate(2026, 4, 30));
    EXPECT_EQ(dm->XmlNfe.recordCount(), 0);
    dm->PesquisarBaixados(20, QDate(), QDate());
    ASSERT_EQ(dm->XmlNfe.recordCount(), 1);
    EXPECT_EQ(dm->XmlNfe.field("chNFe").asString(), nossa);
    QFile::remove(dm->GetPathPDFNFe(emi, nossa));
    dm->GerarPDFs();
    EXPECT_TRUE(QFileInfo::exists(dm->GetPathPDFNFe(emi, nossa)));

    // A file that is not a note stops the pick-up with its error (the screen shows it).
    const QString ruim = dm->GetPathXMLNFe(emi, pendente);
    dir->write(QDir(dir->path()).relativeFilePath(ruim), "<nfeProc><NFe>&lixo;</NFe");
    EXPECT_ANY_THROW(dm->AtualizarLista());
    EXPECT_EQ(Scalar("SELECT CONCAT(NFe, DFe) FROM xmlnfe WHERE idDFe = 3").toString(), "FF");

    // Clearing the base keeps the settings row as it was.
    dm->LimparBaseDados();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM xmlnfe").toInt(), 0);
    EXPECT_EQ(Scalar("SELECT ultNSU FROM xmlcfg").toLongLong(), 10);
    EXPECT_EQ(Scalar("SELECT idDFeAutoInc FROM xmlcfg").toInt(), 3);
}

// A downloaded note is taken only with the authority's protocol of its own key and of its own
// signature's digest, and only as the note its row names: a file with another note's protocol, or
// another note in its place, stops the pick-up with the reason; the row stays to be picked up, no
// PDF is made.
TEST_F(EntradaTest, NotaBaixadaSoValeComOProtocoloDaSuaChaveEDoSeuResumo)
{
    const QDate emi(2026, 3, 10);
    const struct {
        const char* caso;
        int numero;
        QString digVal, chaveProtocolo;
        int outraNoLugar;   // the file at the row's place holds this number's note instead
        QString recusa;     // empty: taken
    } casos[] = {
        {"protocolo de outro resumo", 40, QStringLiteral("T3V0cm8gcmVzdW1vIHF1YWxxdXI="), {}, 0,
         QStringLiteral("O resumo da assinatura (DigestValue) do XML não é o que a SEFAZ autorizou")},
        {"protocolo de outra chave", 41, {}, Chave(1, 49), 0, "O protocolo da SEFAZ é da chave de acesso " + Chave(1, 49)},
        {"outra nota no lugar", 42, {}, {}, 48, QStringLiteral("o arquivo traz a NF-e de chave ") + Chave(1, 48)},
        {"a própria", 43, {}, {}, 0, QString()},
    };
    int nsu = 100;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString chave = Chave(1, c.numero);
        Responder(kDist, {Resumos(138, {DocZip(QString::number(++nsu), kResumo, ResNFe(chave)),
                                        DocZip(QString::number(++nsu), "procNFe_v4.00.xsd",
                                               ProcNFe(chave, kCNPJ, c.digVal, c.chaveProtocolo))})});
        dm->ConsultarSefaz();
        ASSERT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
        const QString arquivo = dm->GetPathXMLNFe(emi, chave);
        ASSERT_TRUE(QFileInfo::exists(arquivo));
        if (c.outraNoLugar) {
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(ProcNFe(Chave(1, c.outraNoLugar), kCNPJ));
        }
        const QString linha = QStringLiteral("SELECT CONCAT(NFe, DFe) FROM xmlnfe WHERE chNFe = '%1'").arg(chave);
        if (c.recusa.isEmpty()) {
            EXPECT_NO_THROW(dm->AtualizarLista());
            EXPECT_EQ(Scalar(linha).toString(), "TT");
            EXPECT_TRUE(QFileInfo::exists(dm->GetPathPDFNFe(emi, chave)));
            continue;
        }
        try {
            dm->AtualizarLista();
            ADD_FAILURE() << "tomada";
        } catch (const std::exception& e) {
            const QString m = QString::fromUtf8(e.what());
            EXPECT_TRUE(m.startsWith("A NF-e do arquivo " + arquivo + " foi recusada: ")) << m.toStdString();
            EXPECT_TRUE(m.contains(c.recusa)) << m.toStdString();
        }
        EXPECT_EQ(Scalar(linha).toString(), "FF");
        EXPECT_FALSE(QFileInfo::exists(dm->GetPathPDFNFe(emi, chave)));
        EXPECT_EQ(dm->VorqNFe1.NotasFiscais().Count(), 0);
        // Set aside, so the next row is picked up on its own.
        QFile::remove(arquivo);
    }
}

TEST_F(EntradaTest, ConfiguracaoNovaUsaORepositorioDoWindowsEOTimerSoCorreComOCicloDeUmaTela)
{
    zel::db::Query::execute("DELETE FROM xmlcfg");
    dm->AbrirConfiguracao();
    ASSERT_EQ(dm->XmlCfg.recordCount(), 1);
    EXPECT_EQ(dm->XmlCfg.field("SSLLib").asString(), "01");
    EXPECT_EQ(dm->XmlCfg.field("AutoExecute").asInteger(), 0);
    EXPECT_EQ(dm->XmlCfg.field("AutoTimer").asInteger(), 1000);
    EXPECT_EQ(dm->XmlCfg.field("idDFeAutoInc").asInteger(), 0);
    EXPECT_EQ(dm->XmlCfg.field("TimeInterval").asInteger(), 1000);
    EXPECT_EQ(dm->VorqNFe1.ConfiguracoesNFe().Geral().SSLLib(), vorq::libWinCrypt);

    dm->XmlCfg.edit();
    dm->XmlCfg.setValue("AutoExecute", 1);
    dm->XmlCfg.setValue("AutoTimer", 30);
    dm->SalvarConfiguracao();
    EXPECT_EQ(dm->AutoExec.interval(), 1800000);
    EXPECT_FALSE(dm->AutoExec.isActive());
    int ciclos = 0;
    dm->InstalarCiclo([&] { ++ciclos; });
    EXPECT_TRUE(dm->AutoExec.isActive());
    dm->AutoExecTimer();
    EXPECT_EQ(ciclos, 1);
    // 0 minutes would run the cycle back to back: the timer stays stopped.
    dm->XmlCfg.edit();
    dm->XmlCfg.setValue("AutoTimer", 0);
    dm->SalvarConfiguracao();
    EXPECT_FALSE(dm->AutoExec.isActive());
    dm->XmlCfg.edit();
    dm->XmlCfg.setValue("AutoTimer", 100000);
    dm->SalvarConfiguracao();
    EXPECT_TRUE(dm->AutoExec.isActive());
    EXPECT_GT(dm->AutoExec.interval(), 0);
    dm->InstalarCiclo({});
    EXPECT_FALSE(dm->AutoExec.isActive());
    dm->AutoExecTimer();
    EXPECT_EQ(ciclos, 1);
}

TEST_F(EntradaTest, SemPastaPropriaOQueAFerramentaGravaVaiParaAPastaDoUsuario)
{
    // An installed program's folder may be read-only: the documents go to the user's folder, the
    // schemas it only reads stay in the program's.
    Tdtmxml padrao;
    const QString documentos = zel::sys::userDataFile(QStringLiteral("Documentos/"));
    EXPECT_EQ(padrao.PastaDocumentos(), documentos);
    auto& a = padrao.VorqNFe1.ConfiguracoesNFe().Arquivos();
    for (const QString& p : {a.PathEvento, a.PathInu, a.PathNFe, a.PathSalvar(), a.DownloadNFe.PathDownload,
                             padrao.VorqNFeDANFeRL1.PathPDFArmazenado()})
        EXPECT_TRUE(p.startsWith(documentos)) << p.toStdString();
    EXPECT_EQ(a.PathSchemas(), zel::sys::programFile(QStringLiteral("Schemas/")));
}

TEST(EntradaChave, NumeroESerieDaChave)
{
    const QString k = QStringLiteral("35240311444777000161550010000012341000012347");
    EXPECT_EQ(zel::nfe_entrada::SerieDaChave(k), "001");
    EXPECT_EQ(zel::nfe_entrada::NumeroDaChave(k), "000001234");
    EXPECT_EQ(zel::nfe_entrada::CodigoUF("SP"), 35);
    EXPECT_EQ(zel::nfe_entrada::CodigoUF("es"), 32);
    EXPECT_EQ(zel::nfe_entrada::CodigoUF("XX"), 0);
}
