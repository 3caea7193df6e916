#include "registrations/parties/forms/frm_participante_importacao.h"

#include "platform/db/dataset.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ui/cadastro_dialogo.h"
#include "registrations/parties/dm_participantes.h"
#include "registrations/parties/forms/frm_clifor_cliente.h"
#include "registrations/parties/forms/frm_clifor_fornecedor.h"
#include "registrations/parties/forms/frm_clifor_transportadores.h"
#include "registrations/parties/participante.h"
#include "registrations/parties/participante_importacao.h"

#include <QShowEvent>

using zel::db::DataSet;
using zel::ui::Dialogs;

namespace participantes {

namespace {

// The customer dialog makes every new customer "Jurídica" when shown; a recipient with a CPF keeps
// the person type the document gives it.
class DialogoClienteImportacao : public TFrm_ClieFor_Update_Cliente {
public:
    explicit DialogoClienteImportacao(const QString& pessoa) : pessoa_(pessoa) {}

protected:
    void showEvent(QShowEvent* e) override
    {
        TFrm_ClieFor_Update_Cliente::showEvent(e);
        if (dataSet()->editing() && !pessoa_.isEmpty()) {
            dataSet()->setValue(QStringLiteral("tipo_pessoa"), pessoa_);
            CB_PessoaChange();
        }
    }

private:
    QString pessoa_;
};

void abrir(DataSet* ds)
{
    if (!ds->active())
        ds->open();
    ds->append();
}

void descartar(DataSet* ds)
{
    if (ds->editing())
        ds->cancel();
}

} // namespace

std::function<void(QDialog&)>& ExibirDialogoImportacao()
{
    static std::function<void(QDialog&)> f = [](QDialog& d) { zel::ui::Exibir(&d); };
    return f;
}

int InserirParticipante(const TEmit& Emit, const TDest& Destinatario, const TRetirada& Retirada,
                        const TEntrega& Entrega, TTipoEmissaoNF TipoEmissaoNF, bool)
{
    auto& dm = DM_Participantes();
    const bool fornecedor = TipoEmissaoNF == teEntradaProdutos;
    DataSet* ds = fornecedor ? dm.CDS_Fornecedores : dm.CDS_Clientes;
    const QString documento = fornecedor ? Emit.CNPJCPF : Destinatario.CNPJCPF;
    try {
        abrir(ds);
        if (fornecedor) {
            PrepararFornecedor(*ds, Emit);
            TFrm_ClieFor_Update_Fornecedor d;
            ExibirDialogoImportacao()(d);
        } else {
            PrepararCliente(*ds, Destinatario, Retirada, Entrega);
            DialogoClienteImportacao d(ds->value(QStringLiteral("tipo_pessoa")).toString());
            d.quem = QStringLiteral("novo");
            ExibirDialogoImportacao()(d);
        }
        descartar(ds);   // a row the user did not save goes with the dialog
        const int id = GetPossuiParticipante(documento);
        if (id > 0)
            return id;
        Dialogs::instance().warning(QStringLiteral("O Cliente/Fornecedor deverá ser cadastrado para que continue "
                                                   "importando a Nota Fiscal. Favor verificar. "));
        throw zel::ui::SilentAbort();
    } catch (const std::exception& e) {
        descartar(ds);
        const QString motivo = dynamic_cast<const zel::ui::SilentAbort*>(&e) ? QStringLiteral("Operação cancelada.")
                                                                             : QString::fromUtf8(e.what());
        Dialogs::instance().warning(QStringLiteral("Não foi possível inserir o Cliente/Fornecedor. Motivo: ") + motivo);
        throw zel::ui::SilentAbort();
    }
}

int InserirParticipanteTransportadora(const TTransporta& Transportadora, bool)
{
    DataSet* ds = DM_Participantes().CDS_Transportadores;
    if (!ds->active()) {
        ds->close();
        ds->open();
    }
    ds->append();
    try {
        PrepararTransportadora(*ds, Transportadora);
        TFrm_ClieFor_Update_Transportadores d;
        ExibirDialogoImportacao()(d);
    } catch (...) {
        descartar(ds);
        throw;
    }
    descartar(ds);
    return TransportadoraDoDocumento(Transportadora.CNPJCPF);
}

} // namespace participantes
