// "MultiNotas": the filtered documents list is accepted only when it holds NF-e that were sent or
// cancelled; "Salvar todos XML's" writes each note's stored XML under its key.
#include "nf20_envio_fixture.h"

#include "notes_legacy/forms/frm_nf_enviar.h"
#include "notes_legacy/forms/frm_nf_multinotas.h"
#include "platform/ui/cadastro_dialogo.h"

#include <QDir>
#include <QPushButton>

class NF20MultiNotasTest : public NF20EnvioTest {
protected:
    // A note as the list shows it, with its key and stored XML.
    int notaLista(int numero, const QString& status, const QString& modelo = "55")
    {
        const int id = nota(numero, status, "2", modelo);
        const QString chave = QStringLiteral("3525011122233300018155001") + QString::number(numero).rightJustified(9, '0') +
                              QStringLiteral("100000001");
        exec("UPDATE nf_movimentacao SET chave = :c WHERE id = :id", {{"c", chave}, {"id", id}});
        nf20::TNF_Envio::GravaXML_db(chave, "<NFe>" + QByteArray::number(numero) + "</NFe>", 1, numero);
        return id;
    }
    zel::db::DataSet& lista()
    {
        dm().AbrirGerencia();
        return *dm().CDS_Gerencia_Movimentacao;
    }
};

TEST_F(NF20MultiNotasTest, ListaSoDeNFeEnviadasOuCanceladas)
{
    const QString vazia = "Você não possui nenhuma nota filtrada!";
    const QString recusa = "Você deve filtrar apenas NF-e modelo 55, enviadas e canceladas!";
    EXPECT_EQ(nf20::VerificaMultiNotas(lista()), vazia);
    notaLista(1, "1");
    notaLista(2, "3");
    EXPECT_TRUE(nf20::VerificaMultiNotas(lista()).isEmpty());
    // One note in another state refuses the whole list, whatever the others are.
    for (const char* status : {"0", "2", "4", "5"}) {
        SCOPED_TRACE(status);
        const int id = notaLista(9, status);
        EXPECT_EQ(nf20::VerificaMultiNotas(lista()), recusa);
        exec("DELETE FROM nf_movimentacao WHERE id = :id", {{"id", id}});
    }
    // A paper note has no XML nor DANFE.
    notaLista(3, "1", "1");
    EXPECT_EQ(nf20::VerificaMultiNotas(lista()), recusa);
}

TEST_F(NF20MultiNotasTest, DialogoRecusaOuSalvaOsXmls)
{
    zel::ui::ExibirModal() = false;
    const int erro = notaLista(7, "2");
    {
        TFrm_NF_MultiNotas d;
        EXPECT_FALSE(d.Preparar(lista()));
        EXPECT_EQ(dialogs.lastText(), "Você deve filtrar apenas NF-e modelo 55, enviadas e canceladas!");
    }
    exec("DELETE FROM nf_movimentacao WHERE id = :id", {{"id", erro}});
    notaLista(1, "1");
    notaLista(2, "3");

    const auto escolher0 = TFrm_NF_Enviar::EscolherPasta();
    QStringList titulos;
    const QString pasta = dir->file("xmls");
    QDir().mkpath(pasta);
    TFrm_NF_Enviar::EscolherPasta() = [&](QWidget*, const QString& titulo) {
        titulos << titulo;
        return pasta;
    };
    {
        TFrm_NF_MultiNotas d;
        ASSERT_TRUE(d.Preparar(lista()));
        EXPECT_EQ(d.windowTitle(), "MultiNotas");
        d.Btn_SalvarXMLs->click();
    }
    TFrm_NF_Enviar::EscolherPasta() = escolher0;
    zel::ui::ExibirModal() = true;

    EXPECT_EQ(titulos, QStringList{"Escolha a pasta para salvar o pdf"});
    const QStringList arquivos = QDir(pasta).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(arquivos.size(), 2);
    EXPECT_EQ(arquivos[0].toStdString(), "3525011122233300018155001000000001100000001.xml");
    EXPECT_EQ(dir->read("xmls/" + arquivos[0]), "<NFe>1</NFe>");
    EXPECT_EQ(dir->read("xmls/" + arquivos[1]), "<NFe>2</NFe>");
}
