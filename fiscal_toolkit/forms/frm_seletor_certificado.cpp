#include "fiscal_toolkit/forms/frm_seletor_certificado.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vorq {

TFrmSeletorCertificado::TFrmSeletorCertificado(const QString& Titulo, const QString& Texto,
                                               const std::vector<winapi::LinhaSeletor>& Linhas,
                                               unsigned ColunasOcultas, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmSeletorCertificado"));
    setWindowTitle(Titulo);
    resize(720, 320);
    auto* layout = new QVBoxLayout(this);
    Lbl_Texto = new QLabel(Texto, this);
    Lbl_Texto->setObjectName(QStringLiteral("Lbl_Texto"));
    layout->addWidget(Lbl_Texto);

    Grd_Certificados = new QTableWidget(int(Linhas.size()), 6, this);
    Grd_Certificados->setObjectName(QStringLiteral("Grd_Certificados"));
    Grd_Certificados->setHorizontalHeaderLabels({QStringLiteral("Emitido para"), QStringLiteral("Emitido por"),
                                                 QStringLiteral("Finalidades"), QStringLiteral("Nome amigável"),
                                                 QStringLiteral("Data de validade"), QStringLiteral("Local")});
    Grd_Certificados->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grd_Certificados->setSelectionMode(QAbstractItemView::SingleSelection);
    Grd_Certificados->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grd_Certificados->verticalHeader()->hide();
    Grd_Certificados->horizontalHeader()->setStretchLastSection(true);
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    for (int i = 0; i < int(Linhas.size()); ++i) {
        const winapi::LinhaSeletor& l = Linhas[size_t(i)];
        const QString valores[] = {l.emitidoPara, l.emitidoPor, l.finalidades, l.nomeAmigavel,
                                   br.toString(l.validade.date(), QStringLiteral("dd/MM/yyyy")), l.local};
        for (int c = 0; c < 6; ++c)
            Grd_Certificados->setItem(i, c, new QTableWidgetItem(valores[c]));
    }
    Grd_Certificados->setColumnHidden(colEmitidoPor, ColunasOcultas & winapi::colEmitidoPor);
    Grd_Certificados->setColumnHidden(colFinalidades, ColunasOcultas & winapi::colFinalidades);
    Grd_Certificados->setColumnHidden(colLocal, ColunasOcultas & winapi::colLocal);
    Grd_Certificados->resizeColumnsToContents();
    if (!Linhas.empty())
        Grd_Certificados->selectRow(0);
    layout->addWidget(Grd_Certificados);

    auto* botoes = new QDialogButtonBox(this);
    Btn_OK = botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_Cancelar = botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    Btn_Cancelar->setObjectName(QStringLiteral("Btn_Cancelar"));
    Btn_OK->setEnabled(!Linhas.empty());
    layout->addWidget(botoes);
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(Grd_Certificados, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
}

int TFrmSeletorCertificado::Escolhido() const
{
    if (result() != QDialog::Accepted)
        return -1;
    const auto linhas = Grd_Certificados->selectionModel()->selectedRows();
    return linhas.isEmpty() ? -1 : linhas.first().row();
}

void InstalarSeletorCertificado()
{
    winapi::DefinirSeletorCertificado([](const QString& titulo, const QString& texto,
                                         const std::vector<winapi::LinhaSeletor>& linhas, unsigned ocultas) {
        TFrmSeletorCertificado frm(titulo, texto, linhas, ocultas);
        frm.exec();
        return frm.Escolhido();
    });
}

} // namespace vorq
