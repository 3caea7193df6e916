// The library as a host sees it: the symbol table, the C host program that loads it with dlopen,
// and the exports' own conventions (UTF-16 buffers, Boolean bytes, short texts).
#include "talvorenfe/talvorenfe.h"

#include "tests/talvorenfe/configuracao_ambiente.h"

#include <QFileInfo>
#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <dlfcn.h>

using namespace tv;

// Checks the library from outside and from inside this process. Commands given to the C host run
// in a child process, so their effects are read back from its output and exit code, from the
// registry and from the files and gateway log that both processes share. Direct calls to the
// exports go through the scripted dialogs instead, whose recorded texts can be compared. A copy
// loaded with dlopen has dialogs of its own, so there a timer has to answer real windows.
class ExportacoesTest : public AmbienteTalvore {
protected:
    // Runs the C host with the library; returns its standard output, its error output in *erro.
    QString Host(const QStringList& comandos, QString* erro = nullptr, int* codigo = nullptr)
    {
        QByteArray saida, err;
        const int rc = zeltest::runProgram(TV_HOST_C, QStringList{TV_BIBLIOTECA} + comandos, &saida, {}, &err);
        // A caller that passes codigo judges the exit code itself; for the others a non-zero code
        // fails the test with the host's error output. The check does not stop the test, so the
        // output is still returned.
        if (codigo)
            *codigo = rc;
        else
            EXPECT_EQ(rc, 0) << err.constData();
        if (erro)
            *erro = QString::fromUtf8(err);
        return QString::fromUtf8(saida);
    }
};

TEST_F(ExportacoesTest, TabelaDeSimbolosTemExatamenteAs16Exportacoes)
{
    QByteArray saida;
    // -D reads the dynamic symbol table and --defined-only drops the symbols the library imports,
    // which leaves what a host can bind by name.
    ASSERT_EQ(zeltest::runProgram("nm", {"-D", "--defined-only", TV_BIBLIOTECA}, &saida), 0);
    QStringList nomes;
    // The name is the last field of a line such as "0000 T GeraLote". The type letter is ignored,
    // so an exported variable would count as well.
    for (const QByteArray& l : saida.split('\n'))
        if (!l.trimmed().isEmpty())
            nomes << QString::fromLatin1(l.split(' ').last());
    // The sort is case-sensitive, so "NFeRecepcao" comes before "NfeInutilizacao". A new export
    // has to be entered below at its place in this order.
    nomes.sort();
    const QStringList esperadas = {"ArquivoDistribuicaoNFe", "AssinarArquivoXML", "ChecaRegistro", "ChecaStatusServico",
                                   "Configura", "ConsultaNFE", "Enviarmail", "ExecInClientDLL", "GeraLote", "GerarNFe",
                                   "ImprimirDanfe", "NFeCancelamento", "NFeRecepcao", "NfeInutilizacao", "NfeRetRecepcao",
                                   "ValidaArquivoXML"};
    EXPECT_EQ(nomes, esperadas);
}

TEST_F(ExportacoesTest, HostEmCGravaORegistroComTextosUtf16)
{
    EXPECT_EQ(Host({"ChecaRegistro"}), "ChecaRegistro=ok\n");
    // The host's folder is that of the executable, not of the library.
    EXPECT_EQ(registro().leTexto(ChaveTalvore, "PathPrincipal"), QFileInfo(TV_HOST_C).absolutePath() + "/");
    // Values written by the child process are read here through the registry. The accented ones
    // show that the UTF-16 texts arrive whole.
    EXPECT_EQ(registro().leTexto(ChaveTalvore, "Serie"), "2");
    EXPECT_EQ(registro().leTexto(ChaveTalvore, "NoSerieCertificado"), "4F2A");
    EXPECT_EQ(registro().leTexto(ChaveEmail, "Senha"), "sênha");
    EXPECT_EQ(registro().leTexto(ChaveEmail, "Nome"), "João");
    // An empty value must exist, not merely read as empty: a missing one would return the default
    // "x".
    for (const char* v : {"Host", "Porta", "Senha", "Usuario"}) {
        EXPECT_TRUE(registro().valorExiste(ChaveProxy, v)) << v;
        EXPECT_EQ(registro().leTexto(ChaveProxy, v, "x"), "") << v;
    }
}

TEST_F(ExportacoesTest, HostEmCPrimeiraLeituraSemChave)
{
    // The key has to be gone before the child starts, so that its first reading takes the path
    // that warns and creates it again.
    registro().apagaChave(ChaveTalvore);
    QString erro;
    EXPECT_EQ(Host({"Configura"}, &erro), "Configura=ok\n");
    // Without a QApplication the warnings go to standard error.
    EXPECT_TRUE(erro.contains("Não foi possível localizar a chave do registro.")) << erro.toStdString();
    EXPECT_TRUE(erro.contains("ATENÇÃO! Foi criado uma nova chave do registro, com valor padrão."));
    EXPECT_TRUE(erro.contains("\"TALVORENFE\" locallizada dentro de \"HKEY_USERS\""));
    EXPECT_TRUE(registro().chaveExiste(ChaveTalvore));
}

TEST_F(ExportacoesTest, HostEmCChamaGatewayGeraNotaELote)
{
    // State and CNPJ are set before the host runs because they become part of the access key of
    // the note it generates.
    Configura("UnidadeFederada", "SP");
    Configura("CNPJ", "11222333000181");
    const QString chave = "35110511222333000181550010000000421123456780";
    // The three commands run in one host process and print one line each, in the order given.
    const QString saida = Host({"ConsultaNFE:" + chave, "GerarNFe", "GeraLote:5"});
    const QStringList linhas = saida.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 3) << saida.toStdString();
    EXPECT_EQ(linhas[0], "ConsultaNFE=ok NfeConsulta");
    // The digits after "NFe" are state 35, year and month 1105, the CNPJ, model 55, series 001,
    // number 000000042, emission type 1 and code 12345678. The check digit that ends the key is
    // left out of the comparison.
    EXPECT_TRUE(linhas[1].startsWith("GerarNFe=NFe3511051122233300018155001000000042112345678")) << linhas[1].toStdString();
    EXPECT_EQ(linhas[2], "GeraLote=2"); // not signed: the sign flag's low byte is 0
    // The query alone reaches the gateway; generating the note and the lot are local work.
    EXPECT_EQ(chamadas().size(), 1);
    // "GerarNFe=" has 9 characters, so the rest of the line is the note's Id, which also names its
    // file.
    const QString id = linhas[1].mid(9);
    const QString xml = QString::fromUtf8(le(arquivo("nfe/arquivos/" + id + ".xml")));
    EXPECT_TRUE(xml.contains("    <xNome>Emitente Agil  Cia</xNome>"));
    // The accent stays and the angle brackets become entities, so the text is compared after
    // decoding the file as UTF-8.
    EXPECT_TRUE(xml.contains("     <xProd>Café &lt;tipo A&gt;</xProd>"));
    EXPECT_TRUE(xml.contains("    <xNome>Destinatario</xNome>"));
    EXPECT_TRUE(xml.contains("     <vNF>10.50</vNF>"));

    // A signed file waiting: the flag's garbage upper bytes do not open the file list.
    Escreve(arquivo("nfe/arquivos/assinado/" + id + "-assinado.xml"), xml.toUtf8());
    EXPECT_EQ(Host({"GeraLote:5"}), "GeraLote=1\n");
    // The lot number is padded to twelve digits in the file name: 5 becomes 000000000005.
    EXPECT_TRUE(QFile::exists(arquivo("nfe/lotes/000000000005-env-lot.xml")));
}

TEST_F(ExportacoesTest, HostEmCBufferDeSaidaRespeitado)
{
    QString erro;
    const QString saida = Host({"Exec2:100", "Exec2:5", "Exec7", "ImprimirDanfe"}, &erro);
    const QStringList linhas = saida.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 4) << saida.toStdString();
    EXPECT_TRUE(linhas[0].contains("|Hora : ")) << linhas[0].toStdString();
    EXPECT_TRUE(linhas[0].endsWith("|intacto"));
    // Five units hold four characters and the NUL, so "Invalid Size Buffer" is cut to "Inva".
    EXPECT_EQ(linhas[1], "Exec2=4|Inva|intacto");
    EXPECT_EQ(linhas[2], "Exec7=0");
    // The result of the print is left open; the line shows that the host came back from the call.
    EXPECT_TRUE(linhas[3].startsWith("ImprimirDanfe="));
    EXPECT_TRUE(erro.contains("Executando Função 2 Parametro recebido : teste"));
    EXPECT_TRUE(erro.contains("Função ID 7 não encontrada."));
}

TEST_F(ExportacoesTest, ExecInClientDLLFuncoes)
{
    std::u16string saida(128, u'\xBEEF');
    const std::u16string entrada = u"abc";
    // The buffer is refilled with a marker before a call, so a unit that still holds 0xBEEF
    // afterwards was not written by that call.
    auto chama = [&](int f, const std::u16string& e, int tamanho) {
        std::fill(saida.begin(), saida.end(), u'\xBEEF');
        return ExecInClientDLL(f, reinterpret_cast<const uint16_t*>(e.c_str()), reinterpret_cast<uint16_t*>(saida.data()), tamanho);
    };
    EXPECT_EQ(chama(1, entrada, 0), 0);
    EXPECT_EQ(dialogos.textos(), QStringList{"Executando Função 1 Parametro recebido : abc"});

    const int n = chama(2, entrada, 100);
    const QString hora = QString::fromStdU16String(saida.substr(0, n));
    EXPECT_TRUE(hora.startsWith("Hora : "));
    // The returned length leaves out the NUL, which therefore stands at index n.
    EXPECT_EQ(saida[n], u'\0');
    // A buffer no longer than the text gets "Invalid Size Buffer", cut to what fits with its NUL.
    const int r = chama(2, entrada, n);
    // The message has 19 characters and a buffer of n units leaves n - 1 for text: n = 15 gives
    // 14, n = 30 gives 19.
    const int cabe = std::min(19, n - 1);
    EXPECT_EQ(r, cabe);
    EXPECT_EQ(QString::fromStdU16String(saida.substr(0, r)), QString("Invalid Size Buffer").left(cabe));
    EXPECT_EQ(saida[r], u'\0');
    // Index n is the first unit past a buffer of n units, so the marker there proves that the call
    // stayed inside.
    EXPECT_EQ(saida[n], u'\xBEEF');
    EXPECT_EQ(chama(2, entrada, 20 + n), n); // room enough: the time again
    // With size 0 not even a NUL may be written, as the marker in the first unit shows.
    EXPECT_EQ(chama(2, entrada, 0), 0);
    EXPECT_EQ(saida[0], u'\xBEEF');

    // Function 3 validates "path|schema"; without "|" the whole input is the schema.
    EXPECT_EQ(chama(3, u"/tmp/n.xml|nfe.xsd", 0), 1);
    EXPECT_EQ(chama(3, u"nfe.xsd", 0), 1);
    EXPECT_EQ(chamadas(), (QStringList{"ValidarXML|/tmp/n.xml|" + principal + "/nfe/schemas/nfe.xsd",
                                       "ValidarXML||" + principal + "/nfe/schemas/nfe.xsd"}));
    qputenv("TV_GATEWAY_RESPOSTA_ValidarXML", "0");
    EXPECT_EQ(chama(3, u"/tmp/n.xml|nfe.xsd", 0), 0);

    // Function 4 asks the gateway and looks for an authorisation in its answer.
    QFile::remove(registroGateway);
    qputenv("TV_GATEWAY_RESPOSTA_NfeConsulta", "100 - AUTORIZADO o uso da NF-e");
    EXPECT_EQ(chama(4, u"3511", 0), 1);
    ASSERT_EQ(chamadas().size(), 1);
    EXPECT_TRUE(chamadas()[0].startsWith("NfeConsulta|1|"));
    EXPECT_TRUE(chamadas()[0].endsWith("/nfeweb/services/nfeconsulta2.asmx|3511|false"));
    qputenv("TV_GATEWAY_RESPOSTA_NfeConsulta", "217 - NF-e nao consta na base");
    EXPECT_EQ(chama(4, u"3511", 0), 0);

    // Recorded windows pile up over the calls, and the comparison below expects a single text.
    dialogos.mostrados.clear();
    EXPECT_EQ(chama(7, entrada, 0), 0);
    EXPECT_EQ(dialogos.textos(), QStringList{"Função ID 7 não encontrada."});
}

// The results are compared with exactly 1 and 0, because a host reads the byte itself. The forced
// "0" applies to ValidarXML by name, so the receipt query still succeeds.
TEST_F(ExportacoesTest, ResultadosBooleanosSaoUmByte)
{
    EXPECT_EQ(ValidaArquivoXML(Curto("/n.xml"), Curto("x.xsd")), 1);
    qputenv("TV_GATEWAY_RESPOSTA_ValidarXML", "0");
    EXPECT_EQ(ValidaArquivoXML(Curto("/n.xml"), Curto("x.xsd")), 0);
    EXPECT_EQ(NfeRetRecepcao(Curto("1")), 1);
}

// The library's own Qt windows, when the host runs a QApplication (the test program does): the
// library is loaded as a host would, a timer plays the user.
TEST_F(ExportacoesTest, JanelasQtDaBibliotecaNoHostComQApplication)
{
    ASSERT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr);
    void* lib = dlopen(TV_BIBLIOTECA, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    // The header supplies the pointer type and dlsym the address, so the call goes to the loaded
    // copy and not to the one linked into the test.
    auto geraLote = reinterpret_cast<decltype(&GeraLote)>(dlsym(lib, "GeraLote"));
    auto valida = reinterpret_cast<decltype(&ValidaArquivoXML)>(dlsym(lib, "ValidaArquivoXML"));
    ASSERT_TRUE(geraLote && valida);

    Escreve(arquivo("nfe/arquivos/assinado/NFe1-assinado.xml"), "<NFe>1</NFe>");
    Escreve(arquivo("nfe/arquivos/assinado/NFe2-assinado.xml"), "<NFe>2</NFe>");
    QStringList vistos;
    QTimer usuario;
    // The exports block while their window is open; the timer fires in the window's own event loop
    // and so can answer it.
    QObject::connect(&usuario, &QTimer::timeout, [&] {
        QWidget* janela = QApplication::activeModalWidget();
        if (!janela)
            return;
        vistos << janela->objectName() + "|" + janela->windowTitle();
        if (auto* lista = janela->findChild<QListWidget*>("clbArquivos")) {
            // Index 1 is the second file, NFe2; the checks after the call depend on this choice.
            lista->item(1)->setCheckState(Qt::Checked);
            janela->findChild<QAbstractButton*>("SpeedButton1")->click();
        } else if (auto* memo = janela->findChild<QPlainTextEdit*>("mmoTexto")) {
            vistos << memo->toPlainText();
            QTest::keyClick(janela, Qt::Key_Escape);
        } else {
            // An unexpected window is closed so that the test cannot hang; its name stays in
            // vistos and fails the comparison at the end.
            janela->close();
        }
    });
    usuario.start(50);

    EXPECT_EQ(geraLote(3, Curto(""), 1), 1);
    EXPECT_EQ(le(arquivo("nfe/lotes/000000000003-env-lot.xml")).count("<NFe>"), 1);
    // The ticked file is renamed after its lot, while the unticked one keeps its name and can go
    // into a later lot.
    EXPECT_TRUE(QFile::exists(arquivo("nfe/arquivos/assinado/NFe2-000000000003-env-lot.xml")));
    EXPECT_TRUE(QFile::exists(arquivo("nfe/arquivos/assinado/NFe1-assinado.xml")));

    qputenv("TV_GATEWAY_RESPOSTA_ValidarXML", "0");
    qputenv("TV_GATEWAY_ARQUIVO_RETVALIDACAO", arquivo("nfe/retornos/retValidacao.txt").toUtf8());
    qputenv("TV_GATEWAY_RETVALIDACAO", "Linha 3: erro\r\n");
    EXPECT_EQ(valida(Curto("/n.xml"), Curto("x.xsd")), 0);
    usuario.stop();
    dlclose(lib);
    // The exact list also proves that each window opened once: a second tick on the same window
    // would add another entry.
    EXPECT_EQ(vistos, (QStringList{"frmListaArquivos|NFe Assinadas | " + arquivo("nfe/arquivos/assinado/"),
                                   "frmMsg|Alerta (ESC - Fechar)", "Linha 3: erro"}));
    EXPECT_FALSE(QFile::exists(arquivo("nfe/retornos/retValidacao.txt")));
    EXPECT_TRUE(dialogos.mostrados.isEmpty()); // the library's own copy showed them, not ours
}

// The host's arrays are read only as far as their lengths say; short ones end the call.
TEST_F(ExportacoesTest, GerarNFeConfereOsTamanhosDosArrays)
{
    // Zeroed slots are empty short texts, as their length byte is 0. One block of 83 serves for
    // all the arrays, since none is declared longer.
    std::vector<TvTextoCurto> bloco(83);
    std::memset(bloco.data(), 0, bloco.size() * sizeof(TvTextoCurto));
    // The callee receives the address of linhas and finds the size in the field just before it, so
    // quantos must stay directly ahead of the rows.
    struct Tabela {
        int32_t ref, quantos;
        const unsigned char* linhas[1];
    };
    // The number after a block is its highest index, not its size: -1 means 0 slots, 17 means 18
    // and 18 the 19 expected.
    auto chama = [&](int32_t ideMaior, TvTabelaItens itens) {
        Resultado r;
        dialogos.mostrados.clear();
        GerarNFe(r, bloco.data(), ideMaior, bloco.data(), 14, bloco.data(), 36, itens, bloco.data(), 18, bloco.data(), 15,
                 bloco.data(), 5, bloco.data(), 20, 0);
        return r.texto() + "|" + (dialogos.mostrados.isEmpty() ? QString() : dialogos.mostrados.last().texto);
    };
    EXPECT_EQ(chama(-1, nullptr), "Erro 1.10!|Erro inesperado ao gerar NF-e.\rO bloco Ide tem 0 posições; são esperadas 19.");
    EXPECT_EQ(chama(17, nullptr), "Erro 1.10!|Erro inesperado ao gerar NF-e.\rO bloco Ide tem 18 posições; são esperadas 19.");
    // The Ide block now has its right size, so the call gets as far as the table, whose negative
    // size is refused.
    Tabela negativa{1, -5, {bloco[0]}};
    EXPECT_EQ(chama(18, negativa.linhas), "Erro 1.10!|Erro inesperado ao gerar NF-e.\rTabela de itens com tamanho inválido.");
    // A row shorter than 83 slots.
    struct Linha {
        // A row carries its size ahead of its data just as the table does; here it declares 10
        // slots.
        int32_t ref, quantos;
        TvTextoCurto campos[10];
    } curta{1, 10, {}};
    Tabela umaLinha{1, 1, {curta.campos[0]}};
    EXPECT_EQ(chama(18, umaLinha.linhas), "Erro 1.10!|Erro inesperado ao gerar NF-e.\rO bloco Itens tem 10 posições; são esperadas 83.");
    // The refused calls must leave no partly written note behind.
    EXPECT_TRUE(QDir(arquivo("nfe/arquivos")).entryList(QDir::Files).isEmpty());
}
